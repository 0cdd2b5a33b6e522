#pragma once
// One square button of the launcher menu: the theme's button background
// for its state with the item's icon centred on it. Selecting it shows its
// description in the menu's information panel. UI thread only.
#include "helvar/UnknownImpl.h"
#include "helvar/api/ItemBase.h"

namespace zaq {

class LauncherMenu;

class LauncherItem final : public Helvar::UI::ItemBase, public Helvar::UnknownImpl {
 public:
  // An item of the launcher item's size in `owner`, not loaded, with one
  // reference for the caller; null when its view could not be made.
  static LauncherItem* Make(LauncherMenu* owner);

  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override { return ItemBase::QueryInterface(iid, out); }
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }

  // Refused without a current theme; a refused element is logged.
  bool Load(wxXmlNode* node, const wxString& ns) override;
  void OnDraw(Helvar::UI::Canvas& canvas, const Helvar::UI::Rect& area, std::uint8_t alpha) override;
  bool OnSelect(bool select) override;
  void GetIconInfo(Helvar::IconShopConfig& config, wxString& ns) override;

 private:
  LauncherItem() = default;
  ~LauncherItem() override;
  // Borrowed: the menu that made this item (always a launcher menu).
  LauncherMenu* Owner() const;
};

}  // namespace zaq
