#pragma once
// The default theme's launcher menu: a column of square launcher items read
// from the layout's "menu" element, with the built-in "Settings" item at
// its end. Items drop in when it pops up and slide away when it is
// dismissed; selecting an item runs its action or opens its menu beside
// the column, and the information panel describes it. An item being edited
// gets the edit menu beside it. UI thread only.
#include <cstdint>

#include "helvar/UnknownImpl.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/Bitmap.h"

namespace zaq {

class EditMenu;
class Indicator;
class InfoPanel;

class LauncherMenu final : public Helvar::UI::MenuBase,
                           public Helvar::UnknownImpl,
                           public Helvar::UI::IAnimateListener {
 public:
  enum STATE { IDLE = 0, POPPING_UP = 1, DISMISSING = 2 };
  // The item type of the built-in "Settings" item (its setting menu).
  static constexpr std::uint32_t kSettingsType = 0x1000001;

  // A hidden menu holding the items of `menu` (which it takes over); null,
  // with `menu` left where it was, when the element is refused or no
  // window could be made. One reference, the caller's; Destroy ends it.
  static LauncherMenu* Create(wxXmlNode* menu);

  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override;
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }

  // Lays the items out from the top and lets them drop in while the window
  // fades in at `point` under `parent`. False without window or animator.
  bool Popup(Helvar::UI::Window* parent, const Helvar::UI::Point& point);
  // Slides the visible items up and fades the window out, leaving the
  // selection and editing. False without window or animator.
  bool Dismiss();
  // Describes the selected item in the information panel beside it.
  bool ShowInfoPanel(const wxString& name, wxXmlNode* panel);
  bool HideInfoPanel();

  HLVRESULT Destroy() override;
  bool RequestIndicator(const Helvar::UI::Rect& rect) override;
  bool DiscardIndicator() override;
  Helvar::UI::ItemBase* CreateItem(Helvar::UI::MenuBase* owner, wxXmlNode* node) override;
  Helvar::UI::IconLoader* CreateIconLoader(Helvar::UI::ItemBase* item, const wxString& normal,
                                           const wxString& hover, const wxString& press) override;
  void OnDragEnter() override;
  void OnDragLeave() override;
  bool OnDrop(Helvar::UI::DROP_RESULT result, Helvar::UI::DROP_TYPE type, Helvar::UI::DROP_DATA data, unsigned index) override;
  bool OnItemSelect(Helvar::UI::ItemBase* item, bool select) override;
  bool OnItemEdit(Helvar::UI::ItemBase* item, bool edit) override;
  HLVRESULT OnCommand(int id) override;
  // The menu view's paint goes through the button masks; commands from the
  // item buttons stop here.
  HLVRESULT HandleEvent(Helvar::Event& event) override;
  void OnAnimatorStart() override {}
  void OnAnimatorStop(bool stopped) override;

  STATE GetState() const { return state_; }
  // Borrowed; null until first used.
  Indicator* GetIndicator() const { return indicator_; }
  InfoPanel* GetInfoPanel() const { return panel_; }
  EditMenu* GetEditMenu() const { return editMenu_; }
  Helvar::UI::Animator* GetAnimator() const { return animator_; }

 private:
  LauncherMenu();
  ~LauncherMenu() override;
  void AddSettingsItem();
  void SetItemAlpha(std::uint8_t alpha);
  void DestroyCompanions();

  Helvar::UI::Bitmap mask_;
  Helvar::UI::Bitmap maskEx_;
  bool dragOver_ = false;
  Helvar::UI::Animator* animator_ = nullptr;
  STATE state_ = IDLE;
  Indicator* indicator_ = nullptr;
  InfoPanel* panel_ = nullptr;
  EditMenu* editMenu_ = nullptr;
};

}  // namespace zaq
