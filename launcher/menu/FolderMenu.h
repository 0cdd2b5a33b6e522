#pragma once
// The list a folder item opens: the folder's sub-folders, then its files,
// read again at every showing. A folder row opens the next folder beside
// it, a file row opens the file with its default application. The edit
// tray and drops work on the files themselves (create, rename, drag out,
// trash, copy or move in); the layout is never changed. UI thread only.
#include <cstdint>

#include <wx/string.h>

#include "launcher/menu/ListMenu.h"

namespace zaq {

class FolderMenu final : public ListMenu {
 public:
  // Folder flags: each entry's own desktop icon; file names with their
  // extension.
  static constexpr std::uint32_t SHELL_ICONS = 0x100;
  static constexpr std::uint32_t WITH_EXTENSIONS = 0x200;

  // A hidden list of `folder` (a relative one lies in the program folder;
  // "\" separates too) under `parent`. One reference, the caller's; null
  // when no window or animator could be made.
  static FolderMenu* Create(Helvar::UI::MenuBase* parent, const wxString& folder, std::uint32_t flags);

  bool ShowAt(const Helvar::UI::Point& point) override;
  Helvar::UI::IconLoader* CreateIconLoader(Helvar::UI::ItemBase* item, const wxString& normal,
                                           const wxString& hover, const wxString& press) override;
  bool OnDrop(Helvar::UI::DROP_RESULT result, Helvar::UI::DROP_TYPE type, Helvar::UI::DROP_DATA data,
              unsigned index) override;
  Helvar::UI::DROP_RESULT GetDragEffect(std::uint32_t keys, std::uint32_t allowed, Helvar::UI::DROP_TYPE type,
                                        Helvar::UI::DROP_DATA data, unsigned index) const override;
  // Add, Modify (rename), Move (drag out) and Remove (to the trash) on the
  // edited row's file; 1 without one.
  HLVRESULT OnCommand(int id) override;

  const wxString& GetFolder() const { return folder_; }

 private:
  FolderMenu(Helvar::UI::MenuBase* parent, const wxString& folder, std::uint32_t flags);
  ~FolderMenu() override;
  // The rows of the folder as it is now.
  void Populate();
  // A row for `name` in the folder, inserted at `index` (NO_INDEX:
  // appended); borrowed, null when it could not be made.
  ListItem* AddEntry(const wxString& name, bool isFolder, unsigned index);
  void SetUp(Helvar::UI::ItemBase& row, const wxString& name, bool isFolder);
  wxString PathOf(const wxString& name) const;
  HLVRESULT Add(Helvar::UI::ItemBase& row);
  HLVRESULT Rename(Helvar::UI::ItemBase& row);
  HLVRESULT DragOut(Helvar::UI::ItemBase& row);
  HLVRESULT Trash(Helvar::UI::ItemBase& row);

  wxString folder_;
  std::uint32_t flags_;
};

}  // namespace zaq
