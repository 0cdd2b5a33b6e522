/*
 * Turns a folder on disk into rows, and tray commands and drops into file operations. The
 * constructor fixes an absolute path; ShowAt reads the folder through Populate, AddEntry makes
 * each row, and SetUp gives it its path, type and icon. OnCommand picks the edited row and hands
 * it to Add, Rename, DragOut or Trash, the last three of which read the file's path back from the
 * row. Those change single rows, while a drop rebuilds the whole list.
 */
#include "launcher/menu/FolderMenu.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <new>

#include "helvar/Log.h"
#include "helvar/api/HostServices.h"
#include "helvar/api/IconLoader.h"
#include "helvar/api/ItemFormat.h"
#include "helvar/ui/Window.h"
#include "launcher/menu/FolderListing.h"
#include "launcher/menu/ListItem.h"
#include "launcher/theme/LayoutMetrics.h"
#include "launcher/theme/Theme.h"

namespace zaq {

using Helvar::UI::DROP_DATA;
using Helvar::UI::DROP_RESULT;
using Helvar::UI::DROP_TYPE;
using Helvar::UI::ItemBase;

namespace {

// Action types of the rows: a file opens with its default application, a
// folder in the file manager.
constexpr std::int32_t kOpenDocument = 2;
constexpr std::int32_t kOpenFolder = 3;
constexpr std::uint32_t kAnyEffect = 7;
constexpr std::uint32_t kCopyAllowed = Helvar::UI::DROP_RESULT_COPY;

bool Exists(const wxString& path) { return wxFileName::FileExists(path) || wxFileName::DirExists(path); }

// Separators are unified before the test for an absolute path. A relative folder is joined to the
// theme's path, or to the working directory without a theme: under "/opt/x", "docs\a" becomes
// "/opt/x/docs/a" and "." becomes "/opt/x".
wxString Absolute(wxString folder) {
  folder.Replace("\\", "/");
  if (wxFileName(folder).IsAbsolute()) return folder;
  const Theme* theme = CurrentTheme();
  const wxString program = theme ? theme->GetPath() : wxGetCwd();
  return folder.empty() || folder == "." ? program : program + "/" + folder;
}

wxString LastComponent(const wxString& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == wxString::npos ? path : path.substr(cut + 1);
}

}  // namespace

FolderMenu* FolderMenu::Create(Helvar::UI::MenuBase* parent, const wxString& folder, std::uint32_t flags) {
  auto* menu = new (std::nothrow) FolderMenu(parent, folder, flags);
  if (!menu) return nullptr;
  if (!menu->GetWindow() || !menu->GetAnimator()) {
    menu->Destroy();
    return nullptr;
  }
  menu->EnableDragDrop(true);
  return menu;
}

// Trailing slashes are cut because PathOf adds its own: "/data//" becomes "/data". The size test
// keeps the root "/" from becoming empty.
FolderMenu::FolderMenu(Helvar::UI::MenuBase* parent, const wxString& folder, std::uint32_t flags)
    : ListMenu(parent), folder_(Absolute(folder)), flags_(flags) {
  while (folder_.size() > 1 && folder_.EndsWith("/")) folder_.RemoveLast();
}

FolderMenu::~FolderMenu() {
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT,
                                L"FolderMenu", L"FolderMenu");
}

wxString FolderMenu::PathOf(const wxString& name) const {
  // The root already ends in a slash, so "etc" gives "/etc" and not "//etc".
  return folder_ == "/" ? folder_ + name : folder_ + "/" + name;
}

bool FolderMenu::ShowAt(const Helvar::UI::Point& point) {
  if (Helvar::UI::Animator* animator = GetAnimator()) animator->ClearAnimate();
  // The rows go: their sub-menus and the tray go with their states first.
  LeaveSelectionAndEditing();
  Populate();
  return ListMenu::ShowAt(point);
}

void FolderMenu::Populate() {
  // The old rows go even when no theme is current, which leaves the list empty.
  ClearMenu();
  if (!CurrentTheme()) return;
  const FolderListing listing = ListFolder(folder_);
  for (const wxString& name : listing.folders) AddEntry(name, true, NO_INDEX);
  for (const wxString& name : listing.files) AddEntry(name, false, NO_INDEX);
}

// With NO_INDEX the row goes in through LoadItem and no reference is given back here; after
// InsertItem the one from Make must be released. The row joins the list first and gets its content
// afterwards.
ListItem* FolderMenu::AddEntry(const wxString& name, bool isFolder, unsigned index) {
  ListItem* row = ListItem::Make(this);
  if (!row) return nullptr;
  const bool added = index == NO_INDEX ? LoadItem(row) : InsertItem(row, index);
  if (!added) {
    row->Destroy();
    return nullptr;
  }
  // Inserting took a reference of the list's own.
  if (index != NO_INDEX) row->Release();
  SetUp(*row, name, isFolder);
  return row;
}

// Serves new rows and renamed ones alike, so it sets the action, type, folder and name again in
// both branches.
void FolderMenu::SetUp(ItemBase& row, const wxString& name, bool isFolder) {
  const wxString path = PathOf(name);
  row.SetExtra(flags_);
  if (isFolder) {
    row.SetAction(kOpenFolder, path);
    row.SetType(Helvar::ITEM_TYPE::FOLDER);
    row.SetFolder(path);
    row.SetName(name);
  } else {
    row.SetAction(kOpenDocument, path);
    row.SetType(Helvar::ITEM_TYPE::ACTION);
    row.SetFolder(wxString());
    row.SetName(FileRowName(name, (flags_ & WITH_EXTENSIONS) != 0));
  }
  if ((flags_ & SHELL_ICONS) != 0) {
    // The entry's own path takes the place of the normal icon; CreateIconLoader passes such a
    // string on to the ShellIconLoader.
    row.SetIcon(path, wxString(), wxString());
  } else if (const Theme* theme = CurrentTheme()) {
    const Image normal = isFolder ? Image::FolderNormal : Image::FileNormal;
    const Image hover = isFolder ? Image::FolderHover : Image::FileHover;
    row.SetIcon(theme->GetImage(normal), theme->GetImage(hover), theme->GetImage(hover));
  }
}

Helvar::UI::IconLoader* FolderMenu::CreateIconLoader(ItemBase* item, const wxString& normal, const wxString&,
                                                     const wxString&) {
  return new (std::nothrow) Helvar::UI::ShellIconLoader(item->GetView(), g_layout.listIcon, normal);
}

HLVRESULT FolderMenu::OnCommand(int id) {
  ItemBase* row = GetEditing();
  if (!row) return 1;
  // The file operations run dialogs; the row and the menu must outlive them.
  row->AddRef();
  AddRef();
  // Editing ends before the operation runs, which is why the row was fetched from GetEditing
  // beforehand.
  row->Edit(false);
  HLVRESULT result = 1;
  switch (id) {
    case COMMAND_ADD:
      result = Add(*row);
      break;
    case COMMAND_MODIFY:
      result = Rename(*row);
      break;
    case COMMAND_MOVE:
      result = DragOut(*row);
      break;
    case COMMAND_REMOVE:
      result = Trash(*row);
      break;
    default:
      break;
  }
  // A rename changes its row in place and leaves the focus alone. IsClosing is asked only now,
  // since the menu may have begun to close while a dialog was open.
  if (result == Helvar::S_OK && id != COMMAND_MODIFY && !IsClosing()) Refocus();
  row->Release();
  Release();
  return result;
}

HLVRESULT FolderMenu::Add(ItemBase& row) {
  wxString name = "Unknown.txt";
  if (!Helvar::PrivateCreateFileDialog(GetWindow(), folder_, name)) return Helvar::E_FAIL;
  // The index is read after the dialog, when the rows may have changed. The new row takes the
  // edited row's position, or the end if that row is gone, and falls into sorted order only at the
  // next Populate.
  const unsigned index = GetItemIndex(&row);
  // A name without a "." was made a folder.
  return AddEntry(name, name.find('.') == wxString::npos, index == NO_INDEX ? GetItemCount() : index)
             ? Helvar::S_OK
             : Helvar::E_FAIL;
}

HLVRESULT FolderMenu::Rename(ItemBase& row) {
  const wxString old = row.GetCommand();
  // The dialog gets the present name and leaves the new one in the same variable, from which SetUp
  // derives the new path.
  wxString name = LastComponent(old);
  if (!Helvar::PrivateRenameFileDialog(GetWindow(), old, folder_, name)) return Helvar::E_FAIL;
  SetUp(row, name, row.GetType() == Helvar::ITEM_TYPE::FOLDER);
  // The folder it opened showed the old path; the next selection opens the
  // new one.
  row.SetMenu(nullptr);
  row.Update();
  return Helvar::S_OK;
}

HLVRESULT FolderMenu::DragOut(ItemBase& row) {
  wxArrayString paths;
  paths.push_back(row.GetCommand());
  DROP_DATA data;
  data.paths = &paths;
  DROP_RESULT effect = Helvar::UI::DROP_RESULT_NONE;
  if (Helvar::Failed(DragDropItem(&row, kAnyEffect, Helvar::UI::DROP_TYPE_PATHS, data, &effect)))
    return Helvar::E_FAIL;
  // The disk decides and not the reported effect: after a copy the file is still there and keeps
  // its row, after a move it is gone.
  if (!Exists(paths[0])) RemoveItem(&row, true);
  return Helvar::S_OK;
}

HLVRESULT FolderMenu::Trash(ItemBase& row) {
  wxArrayString paths;
  paths.push_back(row.GetCommand());
  if (Helvar::Failed(Helvar::PrivateDeleteFiles(GetWindow(), paths))) return Helvar::E_FAIL;
  // Success alone does not remove the row; the path must really have disappeared.
  if (!Exists(paths[0])) RemoveItem(&row, true);
  return Helvar::S_OK;
}

DROP_RESULT FolderMenu::GetDragEffect(std::uint32_t keys, std::uint32_t allowed, DROP_TYPE type, DROP_DATA data,
                                      unsigned index) const {
  // An index just behind the last row is accepted: with 3 rows, 3 passes and 4 is refused.
  if (!data.pointer || type != Helvar::UI::DROP_TYPE_PATHS || (index > GetItemCount() && index != NO_INDEX))
    return Helvar::UI::DROP_RESULT_NONE;
  if ((keys & Helvar::UI::DROP_KEY_CONTROL) != 0 && (allowed & kCopyAllowed) != 0) return Helvar::UI::DROP_RESULT_COPY;
  // Moving is the default, but the mask keeps it only if the source allows it.
  return static_cast<DROP_RESULT>(allowed & Helvar::UI::DROP_RESULT_MOVE);
}

// The index is ignored, because the list is read again from disk and sorted. That also keeps a
// file that replaced one of the same name from getting a second row.
bool FolderMenu::OnDrop(DROP_RESULT result, DROP_TYPE type, DROP_DATA data, unsigned) {
  if (type != Helvar::UI::DROP_TYPE_PATHS || !data.paths) return false;
  HLVRESULT status;
  if (result == Helvar::UI::DROP_RESULT_COPY)
    status = Helvar::PrivateCopyFiles(GetWindow(), *data.paths, folder_);
  else if (result == Helvar::UI::DROP_RESULT_MOVE)
    status = Helvar::PrivateMoveFiles(GetWindow(), *data.paths, folder_);
  else
    return false;
  if (Helvar::Failed(status)) return false;
  LeaveSelectionAndEditing();
  Populate();
  Helvar::UI::Point origin{0, 0};
  LayoutMenu(origin);
  // The new rows may have changed the list's size, so the parent's indicator is asked to fit the
  // new rectangle, but only while the list is visible.
  if (!IsClosing() && GetParentMenu() && GetWindow() && GetWindow()->IsShown())
    GetParentMenu()->RequestIndicator(ContentRect());
  return true;
}

}  // namespace zaq
