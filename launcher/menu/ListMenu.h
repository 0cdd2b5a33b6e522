#pragma once
// The default theme's pop-up list: a column of rows that opens beside the
// item that asked for it, rows sliding in from above while it fades in,
// and slides away when dismissed. Rows come from a "menu" element of the
// layout or, for the built-in menus, from code. A row being edited gets the
// edit tray beside it; the parent menu's indicator marks the list. UI thread
// only.
#include <cstdint>

#include "helvar/UnknownImpl.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/Bitmap.h"

namespace zaq {

class Indicator;
class ListItem;
class TrayMenu;

class ListMenu : public Helvar::UI::MenuBase, public Helvar::UnknownImpl, public Helvar::UI::IAnimateListener {
 public:
  // A hidden list under `parent` with the rows of `menu` (taken over). One
  // reference, the caller's; Destroy ends it. Null when no window or
  // animator could be made.
  static ListMenu* Create(Helvar::UI::MenuBase* parent, wxXmlNode* menu);

  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override;
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }

  // Shows the list with its vertical middle at `point`, its left edge
  // there; a list already shown slides to the new place. False without
  // window, animator or rows (the parent's indicator is then discarded).
  virtual bool ShowAt(const Helvar::UI::Point& point);
  // The edit tray for `item`'s rows as a child of `parent`: Modify, Add,
  // Move, Remove. One reference, the caller's; null without a theme.
  virtual TrayMenu* CreateTray(Helvar::UI::View* parent, Helvar::UI::ItemBase* item);
  // Slides the rows away and fades out; false without window or animator.
  bool Dismiss();

  HLVRESULT Destroy() override;
  bool RequestIndicator(const Helvar::UI::Rect& rect) override;
  bool DiscardIndicator() override;
  Helvar::UI::ItemBase* CreateItem(Helvar::UI::MenuBase* owner, wxXmlNode* node) override;
  Helvar::UI::IconLoader* CreateIconLoader(Helvar::UI::ItemBase* item, const wxString& normal,
                                           const wxString& hover, const wxString& press) override;
  bool OnDrop(Helvar::UI::DROP_RESULT result, Helvar::UI::DROP_TYPE type, Helvar::UI::DROP_DATA data,
              unsigned index) override;
  bool OnItemSelect(Helvar::UI::ItemBase* item, bool select) override;
  bool OnItemEdit(Helvar::UI::ItemBase* item, bool edit) override;
  HLVRESULT OnCommand(int id) override;
  // The menu view's paint goes through the list's mask.
  HLVRESULT HandleEvent(Helvar::Event& event) override;
  void OnAnimatorStart() override {}
  void OnAnimatorStop(bool stopped) override;

  bool IsClosing() const { return closing_; }
  // Borrowed; null until first used.
  Helvar::UI::Animator* GetAnimator() const { return animator_; }
  Indicator* GetIndicator() const { return indicator_; }
  TrayMenu* GetTray() const { return tray_; }

 protected:
  // Rows come afterwards: from `Load` or from the built-in menus' code.
  explicit ListMenu(Helvar::UI::MenuBase* parent);
  ~ListMenu() override;

  // Appends a row made in code (view id `id`), named `name`, with the
  // theme's pictures as icons; null (nothing added) when it could not be
  // made. Borrowed.
  ListItem* AddRow(const wxString& name, std::uint32_t type, int id, const Helvar::UI::Bitmap& normal,
                   const Helvar::UI::Bitmap& hover);
  // The selected row is deselected (its sub-menu goes) and the edited row
  // leaves editing (its tray goes).
  void LeaveSelectionAndEditing();
  // After a row was added, moved or removed: the selected row in focus,
  // else the parent's indicator over the rows, or discarded without rows.
  void Refocus();
  // The rows' part of the window on the screen.
  Helvar::UI::Rect ContentRect() const;
  // The tray of the edited row, slid in beside it.
  void ShowTray(Helvar::UI::ItemBase* item);

 private:
  void DestroyCompanions();

  Helvar::UI::Animator* animator_ = nullptr;
  bool closing_ = false;
  Helvar::UI::Bitmap mask_;
  Indicator* indicator_ = nullptr;
  TrayMenu* tray_ = nullptr;
};

}  // namespace zaq
