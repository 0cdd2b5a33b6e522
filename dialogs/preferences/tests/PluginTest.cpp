// The Plug-ins page over fixture plug-ins in the program folder.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>

#include <filesystem>

#include "dialogs/preferences/tests/PrefsFixture.h"
#include "helvar/Core.h"
#include "helvar/PluginManager.h"
#include "platform/process/tests/RunProgram.h"

namespace Helvar {
namespace testing {
namespace {

using hlv::testing::RunProgram;

const char* const kGoodId = "5E570001-7E57-4A11-8000-000000000001";

class PluginTest : public PrefsTest {
 protected:
  // The fixture plug-in "good" in Plugins/good, started by the settings.
  void StartWithFixture() {
    std::filesystem::create_directories(Program() + "/Plugins/good");
    std::filesystem::copy_file(std::string(HLV_PLUGIN_FIXTURE_DIR) + "/good/addon64.so",
                               Program() + "/Plugins/good/addon64.so");
    StartCore();
    Core::GetInstance()->Config();
  }
  wxWindow* OpenPlugins() {
    frame_ = Open(PREF_PANEL::PLUGINS);
    EXPECT_EQ(ShownPage(frame_), "Plug-in Settings");
    return ShownPanel(frame_);
  }
  wxListCtrl* List(wxWindow* page) { return Find<wxListCtrl>("ID_LISTCTRL_PLUGIN", page); }
  void SelectRow(wxWindow* page, long row) { ASSERT_TRUE(PrefsTest::SelectRow(List(page), row)) << "row " << row; }
  void Save() {
    ASSERT_TRUE(ClickToolUntil(Commands(frame_), ToolId(Commands(frame_), "Save"), [] { return !FrameOpen(); }));
  }
  Plugin* Good() {
    UID id;
    UidFromString(wxString(kGoodId).wc_str(), id);
    return PluginManager::GetInstance()->FindPlugin(id);
  }

  PreferenceFrame* frame_ = nullptr;
};

TEST_F(PluginTest, PluginRowsShowTheRecordAndEnableIsSavedAsState) {
  StartWithFixture();
  ASSERT_NE(Good(), nullptr);
  ASSERT_TRUE(PluginManager::GetInstance()->IsEnabled(Good()));
  wxWindow* page = OpenPlugins();
  wxListCtrl* list = List(page);
  ASSERT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->GetItemText(0, 0), "Fixture good");
  EXPECT_EQ(list->GetItemText(0, 1), "1.2.3");
  EXPECT_EQ(list->GetItemText(0, 2), "Test author");
  EXPECT_EQ(list->GetItemText(0, 3), "Yes");
  EXPECT_FALSE(Find<wxWindow>("ID_BUTTON_UPDATE", page)->IsEnabled());
  EXPECT_FALSE(Find<wxWindow>("ID_CHECKBOX_SWITCH", page)->IsEnabled()) << "no row selected";

  SelectRow(page, 0);
  auto* enable = Find<wxCheckBox>("ID_CHECKBOX_SWITCH", page);
  EXPECT_TRUE(enable->IsEnabled());
  EXPECT_TRUE(enable->GetValue());
  EXPECT_FALSE(Find<wxWindow>("ID_BUTTON_CONFIG", page)->IsEnabled()) << "its probe answers below 0";
  EXPECT_FALSE(Find<wxWindow>("ID_BUTTON_HELP", page)->IsEnabled()) << "no help.html";
  ASSERT_TRUE(ClickUntil(enable, [&] { return !enable->GetValue(); }));
  EXPECT_EQ(list->GetItemText(0, 3), "No");
  EXPECT_TRUE(PluginManager::GetInstance()->IsEnabled(Good())) << "runs until saved";
  Save();
  EXPECT_EQ(Stored(Configs() + "/plugin.xml", "State", kGoodId), "0");
  EXPECT_FALSE(PluginManager::GetInstance()->IsEnabled(Good())) << "stopped by the saved settings";
}

TEST_F(PluginTest, PluginMasterSwitchOffWritesOnlyItself) {
  StartWithFixture();
  wxWindow* page = OpenPlugins();
  SelectRow(page, 0);
  auto* enable = Find<wxCheckBox>("ID_CHECKBOX_SWITCH", page);
  ASSERT_TRUE(ClickUntil(enable, [&] { return !enable->GetValue(); }));
  auto* master = Find<wxCheckBox>("ID_CHECKBOX_PLUGIN", page);
  ASSERT_TRUE(ClickUntil(master, [&] { return !master->GetValue(); }));
  EXPECT_EQ(List(page)->GetSelectedItemCount(), 0);
  for (const char* name : {"ID_LISTCTRL_PLUGIN", "ID_BUTTON_INSTALL", "ID_CHECKBOX_SWITCH", "ID_CHECKBOX_REMOVE",
                           "ID_CHECKBOX_RESET", "ID_BUTTON_DETAILS"})
    EXPECT_FALSE(Find<wxWindow>(name, page)->IsEnabled()) << name;
  Save();
  EXPECT_EQ(Stored(Configs() + "/core.xml", "Plugin", "Enable"), "0");
  EXPECT_EQ(Stored(Configs() + "/plugin.xml", "State", kGoodId), "<missing>");
}

}  // namespace
}  // namespace testing
}  // namespace Helvar
