#pragma once
// What the theme manager tests share: layout fixtures written by Python,
// outside programs as judges, and a theme that records what it is handed.
#include <string>
#include <vector>

#include <wx/string.h>
#include <wx/xml/xml.h>

#include "helvar/ObjectFactory.h"
#include "helvar/ITheme.h"
#include "platform/process/tests/RunProgram.h"

namespace Helvar::testing {

using hlv::testing::RunProgram;

// Writes valid.xml, preset.xml, comment_first.xml, lowercase_root.xml and
// broken.xml into `folder` with the fixture script.
void WriteLayoutFixtures(const std::string& folder);

void CopyFile(const std::string& from, const std::string& to);
// The names in `folder`, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

// What every theme made by one factory saw.
struct ThemeRecord {
  int alive = 0;
  std::vector<wxString> menus;        // each menu element handed over (name attribute), "(null)" for none
  std::vector<wxString> first_items;  // the first item's <name> text, "" when it has none
};

// Keeps the menu it accepts, and saves through the manager when told the
// menu changed.
class RecordingTheme final : public ITheme {
 public:
  RecordingTheme(ThemeRecord& record, HLVRESULT create_result);
  ~RecordingTheme() override;
  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override;
  HLVRESULT GetPreview(const UI::Size& area, wxBitmap& out) override;
  UI::Window* CreateMessageBox(UI::Window*, const wchar_t*, const wchar_t*, std::int32_t) override { return nullptr; }
  HLVRESULT CreateLauncher(wxXmlNode* menu) override;
  HLVRESULT SaveLauncher(wxXmlNode* root, ThemeManager* saver) override;
  HLVRESULT ShowLauncher(UI::Window*, const UI::Rect&, UI::Point&) override { return S_OK; }
  HLVRESULT HideLauncher() override { return S_OK; }

  // The kept menu element; the user's edits go here.
  wxXmlNode* menu() { return menu_; }
  void MarkModified() { modified_ = true; }

 private:
  ThemeRecord& record_;
  HLVRESULT create_result_;
  std::uint32_t refs_ = 1;
  wxXmlNode* menu_ = nullptr;
  bool modified_ = false;
};

// Makes RecordingThemes (or fails to, when told), each answering
// CreateLauncher with `create_result`.
class RecordingThemeFactory final : public FactoryT<&HLV_MODULE> {
 public:
  RecordingThemeFactory(const OBJECT_INFO& info, HLVRESULT instance_result, HLVRESULT create_result)
      : info_(info), instance_result_(instance_result), create_result_(create_result) {}
  using FactoryT::CreateInstance;
  HLVRESULT CreateInstance(MODULE*, IUnknown*, const UID& iid, void** out) override;
  const OBJECT_INFO* GetInfo() override { return &info_; }

  ThemeRecord record;

 private:
  const OBJECT_INFO& info_;
  HLVRESULT instance_result_;
  HLVRESULT create_result_;
};

}  // namespace Helvar::testing
