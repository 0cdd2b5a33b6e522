#pragma once
// One row of a list menu: the theme's row background for its state, the
// item's icon and its name with a soft halo. Selecting a row opens the menu
// its type names beside the list (a sub-menu, a folder, the option, plug-in
// or help menu) and keeps it for the next time. UI thread only.
#include <cstdint>

#include "helvar/UnknownImpl.h"
#include "helvar/api/ItemBase.h"
#include "helvar/ui/Bitmap.h"

namespace zaq {

class ListItem final : public Helvar::UI::ItemBase, public Helvar::UnknownImpl {
 public:
  // A row of the list item's size in `owner` with the view id `id`, not
  // loaded, with one reference for the caller; null when its view could not
  // be made.
  static ListItem* Make(Helvar::UI::MenuBase* owner, int id = -1);

  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override { return ItemBase::QueryInterface(iid, out); }
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }

  // Reads the plain "icon" element whatever namespace is asked for; refused
  // without a current theme, and a refused element is logged.
  bool Load(wxXmlNode* node, const wxString& ns) override;
  void OnDraw(Helvar::UI::Canvas& canvas, const Helvar::UI::Rect& area, std::uint8_t alpha) override;
  bool OnSelect(bool select) override;
  void GetIconInfo(Helvar::IconShopConfig& config, wxString& ns) override;

 private:
  ListItem() = default;
  ~ListItem() override;
  // The name in `color` with its halo, drawn once per name and colour.
  const Helvar::UI::Bitmap& Caption(Helvar::UI::Canvas& canvas, std::uint32_t color);

  Helvar::UI::Bitmap caption_;
  wxString captionName_;
  std::uint32_t captionColor_ = 0;
};

}  // namespace zaq
