/*
 * Browses folders of icon sets and returns the paths of one set's normal, hover and press
 * pictures. Selecting a folder in the tree sets listed_ and restarts the list; a loader decodes
 * the pictures on its own thread while the main thread adds finished rows in small turns.
 * Selecting a row, or using the custom picker, stores three paths, from which UpdatePreview
 * composes three pictures, and ShowComposite displays one of them as the mouse enters, presses or
 * leaves the preview. The number listing_ ties queued turns to their folder, so late ones are
 * ignored.
 */
#include "IconShopDialog.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/generic/statbmpg.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "IconFiles.h"
#include "IconImages.h"
#include "IconListLoader.h"
#include "IconPickerDialog.h"
#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "ui/window/AppIcon.h"

namespace Helvar {

const long IconShopDialog::ID_STATICLINE_FOLDER = wxNewId();
const long IconShopDialog::ID_STATICTEXT_FOLDER = wxNewId();
const long IconShopDialog::ID_TREECTRL_FOLDER = wxNewId();
const long IconShopDialog::ID_STATICBITMAP_PREVIEW = wxNewId();
const long IconShopDialog::ID_STATICLINE_ICON = wxNewId();
const long IconShopDialog::ID_STATICTEXT_ICON = wxNewId();
const long IconShopDialog::ID_LISTVIEW_ICON = wxNewId();
const long IconShopDialog::ID_STATICTEXT_NORMAL = wxNewId();
const long IconShopDialog::ID_STATICTEXT_NORMALINFO = wxNewId();
const long IconShopDialog::ID_STATICTEXT_HOVER = wxNewId();
const long IconShopDialog::ID_STATICTEXT_HOVERINFO = wxNewId();
const long IconShopDialog::ID_STATICTEXT_PRESS = wxNewId();
const long IconShopDialog::ID_STATICTEXT_PRESSINFO = wxNewId();
const long IconShopDialog::ID_BUTTON_CUSTOM = wxNewId();

wxBEGIN_EVENT_TABLE(IconShopDialog, wxDialog)
  EVT_SHOW(IconShopDialog::OnShow)
  EVT_BUTTON(IconShopDialog::ID_BUTTON_CUSTOM, IconShopDialog::OnCustomButtonClick)
  EVT_TREE_SEL_CHANGED(IconShopDialog::ID_TREECTRL_FOLDER, IconShopDialog::OnFolderSelect)
  EVT_LIST_ITEM_SELECTED(IconShopDialog::ID_LISTVIEW_ICON, IconShopDialog::OnIconSelect)
  EVT_LIST_ITEM_ACTIVATED(IconShopDialog::ID_LISTVIEW_ICON, IconShopDialog::OnIconActivate)
wxEND_EVENT_TABLE()

namespace {

// Indexes shared by paths_, info_, composites_ and the config's icon array. The loops rely on them
// running from 0 to 2 without a gap.
constexpr int kNormal = 0, kHover = 1, kPress = 2;
using item::kNormalSuffix;

wxString InfoText(const wxString& path) { return path.empty() ? wxString(_("<N/A>")) : path; }

// A heading row: a line filling the row, then its label.
wxSizer* Heading(wxWindow* parent, long lineId, const char* lineName, long textId, const char* textName,
                 const wxString& text) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticLine(parent, lineId, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL, lineName), 1,
           wxALL | wxALIGN_CENTER_VERTICAL, 5);
  row->Add(new wxStaticText(parent, textId, text, wxDefaultPosition, wxDefaultSize, 0, textName), 0,
           wxALL | wxALIGN_CENTER_VERTICAL, 5);
  return row;
}

}  // namespace

// Stores the address of config, which therefore has to outlive the dialog. listed_ starts as the
// config's top folder, the one the tree's root stands for.
IconShopDialog::IconShopDialog(wxWindow* parent, const IconShopConfig& config)
    : wxDialog(parent, wxID_ANY, _("Icon Shop"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      config_(&config),
      listed_(config.folder) {
  SetIcon(UI::AppIcon());
  auto* root = new wxBoxSizer(wxHORIZONTAL);

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(Heading(this, ID_STATICLINE_FOLDER, "ID_STATICLINE_FOLDER", ID_STATICTEXT_FOLDER,
                    "ID_STATICTEXT_FOLDER", _("Folder")),
            0, wxALL | wxEXPAND, 5);
  tree_ = new wxTreeCtrl(this, ID_TREECTRL_FOLDER, wxDefaultPosition, wxDefaultSize, wxTR_DEFAULT_STYLE,
                         wxDefaultValidator, "ID_TREECTRL_FOLDER");
  left->Add(tree_, 2, wxALL | wxEXPAND, 5);
  auto* previewBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Preview"));
  // Room for the largest state picture, which is drawn at its own size
  // from the corner: a list item's row is wider than the least preview.
  wxSize previewSize(static_cast<int>(std::trunc(128 * HLV_FACTOR_SCALE)),
                     static_cast<int>(std::trunc(96 * HLV_FACTOR_SCALE)));
  // IncTo raises width and height separately: at a scale of 1, a background of 200 by 40 turns the
  // least size of 128 by 96 into 200 by 96. Backgrounds that are not loaded are passed over.
  for (const UI::Bitmap& background : config.background)
    if (background.IsOk())
      previewSize.IncTo(wxSize(background.GetWidth(), background.GetHeight()));
  preview_ = new wxGenericStaticBitmap(previewBox->GetStaticBox(), ID_STATICBITMAP_PREVIEW, wxBitmap(), wxDefaultPosition,
                                       previewSize, wxNO_BORDER, "ID_STATICBITMAP_PREVIEW");
  preview_->SetMinSize(previewSize);
  previewBox->Add(preview_, 1, wxALL | wxEXPAND, 5);
  left->Add(previewBox, 1, wxALL | wxEXPAND, 5);
  root->Add(left, 1, wxALL | wxEXPAND, 5);

  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(
      Heading(this, ID_STATICLINE_ICON, "ID_STATICLINE_ICON", ID_STATICTEXT_ICON, "ID_STATICTEXT_ICON", _("Icon")), 0,
      wxALL | wxEXPAND, 5);
  list_ = new wxListCtrl(this, ID_LISTVIEW_ICON, wxDefaultPosition, wxDefaultSize,
                         wxLC_ICON | wxLC_AUTOARRANGE | wxLC_SINGLE_SEL | wxSUNKEN_BORDER, wxDefaultValidator,
                         "ID_LISTVIEW_ICON");
  right->Add(list_, 2, wxALL | wxEXPAND, 5);
  const struct {
    long labelId, infoId;
    const char *labelName, *infoName;
    wxString label;
  } rows[] = {
      {ID_STATICTEXT_NORMAL, ID_STATICTEXT_NORMALINFO, "ID_STATICTEXT_NORMAL", "ID_STATICTEXT_NORMALINFO",
       _("Normal:")},
      {ID_STATICTEXT_HOVER, ID_STATICTEXT_HOVERINFO, "ID_STATICTEXT_HOVER", "ID_STATICTEXT_HOVERINFO", _("Hover:")},
      {ID_STATICTEXT_PRESS, ID_STATICTEXT_PRESSINFO, "ID_STATICTEXT_PRESS", "ID_STATICTEXT_PRESSINFO", _("Press:")},
  };
  for (int state = kNormal; state <= kPress; ++state) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, rows[state].labelId, rows[state].label, wxDefaultPosition, wxDefaultSize, 0,
                              rows[state].labelName),
             1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // The middle of a long path is cut, so that its beginning and the file name both stay
    // readable.
    info_[state] = new wxStaticText(this, rows[state].infoId, _("<N/A>"), wxDefaultPosition, wxDefaultSize,
                                    wxST_ELLIPSIZE_MIDDLE, rows[state].infoName);
    row->Add(info_[state], 7, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    right->Add(row, 0, wxEXPAND);
  }
  auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  buttonRow->Add(new wxButton(this, ID_BUTTON_CUSTOM, _("Custom..."), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "ID_BUTTON_CUSTOM"),
                 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  buttonRow->AddStretchSpacer(1);
  auto* buttons = new wxStdDialogButtonSizer();
  buttons->AddButton(new wxButton(this, wxID_OK));
  buttons->AddButton(new wxButton(this, wxID_CANCEL));
  buttons->Realize();
  buttonRow->Add(buttons, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  right->Add(buttonRow, 0, wxALL | wxEXPAND, 5);
  root->Add(right, 3, wxALL | wxEXPAND, 5);

  SetSizer(root);
  root->Fit(this);
  root->SetSizeHints(this);

  const UI::Size iconSize = item::ListIconSize();
  // AssignImageList hands ownership to the list, which deletes the images with itself. This must
  // precede LoadFolderTree, whose listing fetches the image list and adds to it.
  list_->AssignImageList(new wxImageList(iconSize.width, iconSize.height, true, 1), wxIMAGE_LIST_NORMAL);
  // The toolkit leaves the wheel over the list's rows to GTK, which finds
  // no scroll bar of theirs to move: the list scrolls itself.
  list_->Bind(wxEVT_MOUSEWHEEL, &IconShopDialog::OnListWheel, this);
  preview_->Bind(wxEVT_ENTER_WINDOW, &IconShopDialog::OnPreviewEnter, this);
  preview_->Bind(wxEVT_LEAVE_WINDOW, &IconShopDialog::OnPreviewLeave, this);
  preview_->Bind(wxEVT_LEFT_DOWN, &IconShopDialog::OnPreviewLeftDown, this);
  preview_->Bind(wxEVT_LEFT_UP, &IconShopDialog::OnPreviewLeftUp, this);
  // Selecting the root here can run OnFolderSelect at once, so the list, its images and the tree
  // all have to exist already.
  LoadFolderTree();
  Centre(wxBOTH);
}

// Members are destroyed before the wxDialog base, so loader_ is gone while the event handler its
// callback posts to still exists.
IconShopDialog::~IconShopDialog() = default;

// Stays true after the last file is decoded, until AddDecodedRows has taken the last rows and
// dropped the loader.
bool IconShopDialog::IsLoadingIcons() const { return loader_ != nullptr; }

// Counts for the current loader alone, so it falls back to 0 once the listing is complete.
std::size_t IconShopDialog::DecodedIconFiles() const { return loader_ ? loader_->Decoded() : 0; }

// Updates the stored paths and their labels but not the preview. Once the dialog is visible,
// callers follow it with UpdatePreview and ShowComposite; before that, OnShow does so.
void IconShopDialog::SetIconPath(const wxString (&paths)[3]) {
  for (int state = kNormal; state <= kPress; ++state) {
    paths_[state] = paths[state];
    info_[state]->SetLabel(InfoText(paths[state]));
  }
}

void IconShopDialog::GetIconPath(wxString (&paths)[3]) const {
  for (int state = kNormal; state <= kPress; ++state) paths[state] = paths_[state];
}

// Builds one level: the root for the config's folder and a child for each subfolder. If the folder
// cannot be read, a warning is logged and the tree goes on with the root alone.
void IconShopDialog::LoadFolderTree() {
  const wxTreeItemId root = tree_->AddRoot("<" + config_->name + ">");
  wxArrayString folders;
  if (item::ListSubfolders(item::UnderBase(config_->path, config_->folder), folders)) {
    for (const wxString& folder : folders) tree_->AppendItem(root, folder);
  } else {
    Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE, L"Cannot open image folder.");
  }
  tree_->Expand(root);
  // Selecting raises the selection event, which fills the list; a tree that
  // already had the root selected raises none, so the list is filled here.
  if (tree_->GetSelection() == root) {
    LoadIconList(true);
  } else {
    tree_->SelectItem(root);
  }
}

// Lists the folder in listed_, so that has to be set first. The root flag adds the default entry
// as row 0. Rows and images are cleared together, because a row's number is also its image's
// index.
void IconShopDialog::LoadIconList(bool root) {
  // The previous folder's loader stops before its rows are cleared.
  loader_.reset();
  // Turns already queued for the previous folder carry the old number and will no longer match.
  ++listing_;
  list_->DeleteAllItems();
  wxImageList* images = list_->GetImageList(wxIMAGE_LIST_NORMAL);
  images->RemoveAll();
  wxArrayString files;
  const wxString folder = item::UnderBase(config_->path, listed_);
  // A folder that cannot be listed leaves the list empty, with no default entry and no loader.
  if (!item::ListIconSets(folder, files)) return;
  if (root) {
    wxImage fallback = config_->icon[kNormal].ToImage();
    if (!fallback.IsOk()) {
      // An icon set without a default still offers the entry, blank.
      fallback = wxImage(1, 1);
      fallback.InitAlpha();
      fallback.SetAlpha(0, 0, 0);
    }
    // Either way the picture has an alpha channel from here on: the blank one fully transparent,
    // one without alpha given a channel.
    if (!fallback.HasAlpha()) fallback.InitAlpha();
    // The image list was just emptied, so this index is 0, which is the row OnIconSelect takes for
    // the default.
    const int index = images->Add(wxBitmap(item::CentredOn(fallback, item::ListIconSize())));
    list_->InsertItem(index, _("<Default>"), index);
  }
  // The pictures are decoded on the loader's thread, which asks for one
  // queued call at a time to take them: the dialog's end discards it with
  // its other events, and a new listing makes it a no-op.
  const std::uint64_t listing = listing_;
  loader_ = std::make_unique<item::IconListLoader>(folder, files, config_->disabled, [this, listing] {
    CallAfter([this, listing] { AddDecodedRows(listing); });
  });
}

// Moves finished pictures from the loader into the list. With 150 pictures waiting, turns of at
// most 64 need at least three calls.
void IconShopDialog::AddDecodedRows(std::uint64_t listing) {
  // A turn adds a screenful or two, so that the events behind it wait no
  // longer than that.
  constexpr std::size_t kRowsPerTurn = 64;
  // A call queued for listing 5 does nothing once listing_ is 6. The loader may also be gone
  // already, when the listing has finished.
  if (listing != listing_ || !loader_) return;
  std::deque<item::ListIcon> icons;
  const item::IconListLoader::Taken taken = loader_->Take(icons, kRowsPerTurn);
  wxImageList* images = list_->GetImageList(wxIMAGE_LIST_NORMAL);
  for (const item::ListIcon& icon : icons) {
    // The bitmap is made here rather than by the loader, because GUI objects belong to the main
    // thread.
    const int index = images->Add(wxBitmap(*icon.icon));
    list_->InsertItem(index, icon.name, index);
  }
  // While more is ready, the next turn is queued behind the events already waiting, so clicks are
  // handled in between. When all is taken, the loader is released; in the remaining case the next
  // turn comes from the loader's own callback.
  if (taken == item::IconListLoader::Taken::kMore) CallAfter([this, listing] { AddDecodedRows(listing); });
  if (taken == item::IconListLoader::Taken::kFinished) loader_.reset();
}

// Composes all three states at once, so mouse movements merely switch between finished pictures.
// It has to run after each change of paths_ and before ShowComposite.
void IconShopDialog::UpdatePreview() { item::ComposePreview(*config_, paths_, item::FaceColour(), composites_); }

void IconShopDialog::ShowComposite(int state) {
  // A new picture must not move or resize the preview.
  const wxRect place = preview_->GetRect();
  preview_->SetBitmap(composites_[state].IsOk() ? composites_[state].ToWxBitmap() : wxBitmap());
  preview_->SetSize(place);
}

// The first preview is composed on showing rather than in the constructor, so it includes paths
// set in between. Hiding raises the same event and is ignored.
void IconShopDialog::OnShow(wxShowEvent& event) {
  if (!event.IsShown()) return;
  UpdatePreview();
  ShowComposite(kNormal);
}

void IconShopDialog::OnCustomButtonClick(wxCommandEvent&) {
  IconPickerDialog picker(this);
  picker.SetIconPath(paths_);
  if (picker.ShowModal() != wxID_OK) return;
  wxString chosen[3];
  picker.GetIconPath(chosen);
  SetIconPath(chosen);
  UpdatePreview();
  ShowComposite(kNormal);
}

// For a child named "blue" under a config folder "icons/", listed_ becomes "icons/blue/"; the root
// keeps "icons/". The config's folder must bring its own closing slash, as none is added to it.
void IconShopDialog::OnFolderSelect(wxTreeEvent& event) {
  const wxTreeItemId selected = event.GetItem();
  const bool root = selected == tree_->GetRootItem();
  listed_ = config_->folder;
  if (!root) listed_ += tree_->GetItemText(selected) + "/";
  LoadIconList(root);
}

void IconShopDialog::OnIconSelect(wxListEvent& event) {
  const long index = event.GetIndex();
  // Row 0 means the default in the root folder alone; in a subfolder it is an ordinary icon. Three
  // empty paths stand for the default.
  if (tree_->GetSelection() == tree_->GetRootItem() && index == 0) {
    SetIconPath({wxString(), wxString(), wxString()});
  } else {
    // With listed_ "icons/blue/" and a row named "disk", the hover path is
    // "icons/blue/disk_hover.png". The paths stay relative to config_->path, which is added just
    // for the lookup below. A hover or press picture that does not exist becomes an empty path,
    // shown as <N/A>.
    const wxString stem = listed_ + list_->GetItemText(index);
    wxString chosen[3] = {stem + kNormalSuffix, stem + "_hover.png", stem + "_press.png"};
    for (int state : {kHover, kPress})
      if (!item::PathExists(item::UnderBase(config_->path, chosen[state]))) chosen[state].clear();
    SetIconPath(chosen);
  }
  UpdatePreview();
  ShowComposite(kNormal);
}

// Closes the dialog as OK without setting any path: it relies on OnIconSelect having stored them
// when the row was selected.
void IconShopDialog::OnIconActivate(wxListEvent& event) {
  EndModal(wxID_OK);
  event.Skip();
}

void IconShopDialog::OnListWheel(wxMouseEvent& event) {
  // The icons run in columns across when they do not fill the list's
  // height, as GTK's own lists do: the wheel then moves them sideways.
  const bool vertical = list_->GetScrollLines(wxVERTICAL) > 0;
  int unitX = 0, unitY = 0;
  list_->GetScrollPixelsPerUnit(&unitX, &unitY);
  const int unit = vertical ? unitY : unitX;
  // Horizontal wheels and empty lists are left to the default handling. A zero delta or scroll
  // unit is turned away too, as both are divisors below.
  if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0 || unit <= 0 ||
      list_->GetItemCount() == 0) {
    event.Skip();
    return;
  }
  // A notch moves one row or column of icons; a touchpad's finer steps at
  // least one scroll unit. (The list's own ScrollList moves only a report
  // view.)
  wxRect item;
  list_->GetItemRect(0, item);
  const int rotation = event.GetWheelRotation();
  // Turning the wheel away from the user gives a positive rotation and must scroll back, hence the
  // minus sign. With a delta of 120, a row height of 100 and a unit of 10, a rotation of -120
  // gives 1200 / 120 = 10 units forward. Multiplying before dividing keeps small rotations from
  // vanishing too early.
  int units = -rotation * (vertical ? item.height : item.width) / (event.GetWheelDelta() * unit);
  // In the same example a rotation of -5 gives 500 / 1200, which truncates to 0 and is raised to
  // 1.
  if (units == 0 && rotation != 0) units = rotation > 0 ? -1 : 1;
  // In Scroll, -1 means leaving that direction alone. The limit at 0 is therefore needed: a target
  // of exactly -1 would be ignored instead of reaching the start.
  const wxPoint start = list_->GetViewStart();
  if (vertical)
    list_->Scroll(-1, std::max(0, start.y + units));
  else
    list_->Scroll(std::max(0, start.x + units), -1);
}

void IconShopDialog::OnPreviewEnter(wxMouseEvent& event) {
  ShowComposite(kHover);
  event.Skip();
}

// Also ends the pressed look when the pointer is dragged off the preview.
void IconShopDialog::OnPreviewLeave(wxMouseEvent& event) {
  ShowComposite(kNormal);
  event.Skip();
}

void IconShopDialog::OnPreviewLeftDown(wxMouseEvent& event) {
  ShowComposite(kPress);
  event.Skip();
}

// Returns to the hover picture, not the normal one, because the pointer is still over the preview
// when the button is released there.
void IconShopDialog::OnPreviewLeftUp(wxMouseEvent& event) {
  ShowComposite(kHover);
  event.Skip();
}

}  // namespace Helvar
