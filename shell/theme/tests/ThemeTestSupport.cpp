/*
 * Supplies the sample layouts, the folder helpers and a theme whose behaviour is set by its
 * factory. The factory owns the record that its themes write to, so it has to outlive them. A menu
 * passes to the theme when CreateLauncher accepts it, is lent to the root during a save, and is
 * deleted with the theme.
 */
#include "ThemeTestSupport.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "helvar/Identifiers.h"
#include "helvar/ThemeManager.h"
#include "platform/files/tests/TempFolder.h"

namespace Helvar::testing {

void WriteLayoutFixtures(const std::string& folder) {
  const char* source = std::getenv("HLV_SOURCE_DIR");
  // An ASSERT leaves only this function, so the calling test goes on after a failure here.
  ASSERT_NE(source, nullptr) << "HLV_SOURCE_DIR names the source tree";
  ASSERT_EQ(RunProgram({"/usr/bin/python3", std::string(source) + "/shell/theme/tests/make_layouts.py", folder}), 0);
}

void CopyFile(const std::string& from, const std::string& to) { TempFolder::Write(to, TempFolder::Read(from)); }

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

RecordingTheme::RecordingTheme(ThemeRecord& record, HLVRESULT create_result)
    : record_(record), create_result_(create_result) {
  ++record_.alive;
}

RecordingTheme::~RecordingTheme() {
  delete menu_;
  --record_.alive;
}

HLVRESULT RecordingTheme::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out, {{HLV_ID_ITheme, static_cast<ITheme*>(this)}, {HLV_ID_IUnknown, static_cast<ITheme*>(this)}});
}

std::uint32_t RecordingTheme::Release() {
  const std::uint32_t left = --refs_;
  if (left == 0) delete this;
  return left;
}

HLVRESULT RecordingTheme::GetPreview(const UI::Size& area, wxBitmap& out) {
  out = wxBitmap(area.width, area.height, 32);
  return S_OK;
}

HLVRESULT RecordingTheme::CreateLauncher(wxXmlNode* menu) {
  // Noted before the result is decided, so refused menus are recorded too.
  record_.menus.push_back(menu ? menu->GetAttribute("name", menu->GetName()) : wxString("(null)"));
  wxString first;
  if (menu && menu->GetChildren()) {
    for (wxXmlNode* field = menu->GetChildren()->GetChildren(); field; field = field->GetNext())
      if (field->GetName() == "name") first = field->GetNodeContent();
  }
  record_.first_items.push_back(first);
  if (Failed(create_result_)) return create_result_;
  // Reached only on acceptance; after a refusal the menu stays with the caller.
  delete menu_;
  menu_ = menu;
  return S_OK;
}

HLVRESULT RecordingTheme::SaveLauncher(wxXmlNode* root, ThemeManager* saver) {
  if (!modified_ || !menu_ || !root) return E_FAIL;
  // The root needs the menu only while it is written. RemoveChild unlinks without deleting, and it
  // runs after a failed save too, so ownership always returns here.
  root->AddChild(menu_);
  const bool saved = saver->SaveLauncher(root);
  root->RemoveChild(menu_);
  modified_ = false;
  return saved ? S_OK : E_FAIL;
}

HLVRESULT RecordingThemeFactory::CreateInstance(MODULE*, IUnknown*, const UID& iid, void** out) {
  if (Failed(instance_result_)) return instance_result_;
  RecordingTheme* theme = new RecordingTheme(record, create_result_);
  const HLVRESULT result = theme->QueryInterface(iid, out);
  // Drops the creator's reference: the theme lives on through the one the query gave out, or is
  // deleted here if the query failed.
  theme->Release();
  return result;
}

}  // namespace Helvar::testing
