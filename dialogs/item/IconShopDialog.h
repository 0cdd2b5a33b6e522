#pragma once
// The icon shop: the theme's icon folder and its sub-folders as a tree, the
// icon sets of the selected folder as a list, and a preview of the chosen
// icons on the item's state backgrounds that answers the mouse as the item
// does. "Custom..." takes any picture files; "<Default>" goes back to the
// theme's default icon. The caller reads the paths after an OK.
#include <cstdint>
#include <memory>

#include <wx/dialog.h>

#include "helvar/api/IconShopConfig.h"
#include "helvar/ui/Bitmap.h"

class wxImageList;
class wxListCtrl;
class wxListEvent;
class wxGenericStaticBitmap;
class wxStaticText;
class wxTreeCtrl;
class wxTreeEvent;

namespace Helvar {

namespace item {
class IconListLoader;
}  // namespace item

class IconShopDialog : public wxDialog {
 public:
  // `config` is the caller's, alive while the shop is.
  IconShopDialog(wxWindow* parent, const IconShopConfig& config);
  // Stops the decoding of the listed folder's icons.
  ~IconShopDialog() override;

  // Whether the listed folder's icons are still being decoded: their rows
  // come in the folder's order while the dialog answers.
  bool IsLoadingIcons() const;
  // How many of the listed folder's files have been decoded so far (or
  // left out, when they do not load); 0 when none is loading.
  std::size_t DecodedIconFiles() const;

  // The chosen normal, hover and press paths; empty means none.
  void SetIconPath(const wxString (&paths)[3]);
  void GetIconPath(wxString (&paths)[3]) const;

  static const long ID_STATICLINE_FOLDER;
  static const long ID_STATICTEXT_FOLDER;
  static const long ID_TREECTRL_FOLDER;
  static const long ID_STATICBITMAP_PREVIEW;
  static const long ID_STATICLINE_ICON;
  static const long ID_STATICTEXT_ICON;
  static const long ID_LISTVIEW_ICON;
  static const long ID_STATICTEXT_NORMAL;
  static const long ID_STATICTEXT_NORMALINFO;
  static const long ID_STATICTEXT_HOVER;
  static const long ID_STATICTEXT_HOVERINFO;
  static const long ID_STATICTEXT_PRESS;
  static const long ID_STATICTEXT_PRESSINFO;
  static const long ID_BUTTON_CUSTOM;

 private:
  void LoadFolderTree();
  void LoadIconList(bool root);
  void AddDecodedRows(std::uint64_t listing);
  void UpdatePreview();
  void ShowComposite(int state);

  void OnShow(wxShowEvent& event);
  void OnCustomButtonClick(wxCommandEvent& event);
  void OnFolderSelect(wxTreeEvent& event);
  void OnIconSelect(wxListEvent& event);
  void OnIconActivate(wxListEvent& event);
  void OnListWheel(wxMouseEvent& event);
  void OnPreviewEnter(wxMouseEvent& event);
  void OnPreviewLeave(wxMouseEvent& event);
  void OnPreviewLeftDown(wxMouseEvent& event);
  void OnPreviewLeftUp(wxMouseEvent& event);

  const IconShopConfig* config_;
  wxString listed_;  // the listed folder, relative to the config's path
  std::unique_ptr<item::IconListLoader> loader_;
  // Counts the listings, so that the rows of one replaced never arrive.
  std::uint64_t listing_ = 0;
  wxString paths_[3];
  UI::Bitmap composites_[3];
  // Owned by the dialog as its children.
  wxTreeCtrl* tree_;
  wxGenericStaticBitmap* preview_;
  wxListCtrl* list_;
  wxStaticText* info_[3];

  wxDECLARE_EVENT_TABLE();
};

}  // namespace Helvar
