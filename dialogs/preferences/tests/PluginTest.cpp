// The Plug-ins page over fixture plug-ins in the program folder: "good",
// whose settings probe answers below 0, and "settled", whose probe answers
// 0. Each call the core makes into them is appended to a file, and the
// plug-in's guide opens in a desktop of the test's own.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/execute/tests/DesktopSandbox.h"
#include "core/plugins/PluginPrompts.h"
#include "dialogs/preferences/tests/PrefsFixture.h"
#include "dialogs/prompts/tests/ScriptedPrompts.h"
#include "helvar/Core.h"
#include "helvar/PluginManager.h"
#include "platform/process/tests/RunProgram.h"
#include "platform/window/tests/DialogAnswer.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace testing {
namespace {

using hlv::platform::testing::ProgramOutput;
using hlv::testing::RunProgram;
using test::DesktopSandbox;

// The initializer runs before main(), so the environment is registered by the time the tests
// start. GoogleTest owns the object and deletes it; the pointer must not be deleted here.
[[maybe_unused]] auto* const kSandbox = ::testing::AddGlobalTestEnvironment(new DesktopSandbox);

// The identifier of Fixture(1), in the spelling used as its key in the State catalog of
// plugin.xml.
const char* const kGoodId = "5E570001-7E57-4A11-8000-000000000001";

// The installation's boxes, answered at once.
struct QuietInstallPrompts final : plugins::PluginPrompts {
  // The object is the installed prompt handler for as long as it lives. Keep one at a time: the
  // destructor sets the handler to null, whichever object was installed.
  QuietInstallPrompts() { plugins::SetPrompts(this); }
  ~QuietInstallPrompts() { plugins::SetPrompts(nullptr); }
  bool AskYesNo(wxWindow*, const wxString&, const wxString&) override { return false; }
  // Messages and errors go into the same list in order of arrival, so comparing `said` with a
  // single message also proves that no error box came up.
  void Inform(wxWindow*, const wxString&, const wxString& message) override { said.push_back(message); }
  void ShowError(wxWindow*, const wxString&, const wxString& message) override { said.push_back(message); }
  std::vector<wxString> said;
};

// The usual order is StartWithFixtures(), OpenPlugins(), SelectRow(), clicks, Save().
// OpenPlugins() sets the frame that Save() works on, and after Save() the frame and the page
// pointers must not be used. NewCalls() keeps its place in the call file in `seen_`, which starts
// at 0 for each test.
class PluginTest : public PrefsTest {
 protected:
  // Set before any core is started, so the variable is in the environment when the fixtures are
  // loaded.
  void SetUp() override { setenv("HLV_FIXTURE_CALLS", Calls().c_str(), 1); }
  static std::string Calls() { return Root() + "/calls"; }
  static std::string Folder(const std::string& name) { return Program() + "/Plugins/" + name; }
  // The calls the fixtures recorded since the last look.
  std::vector<std::string> NewCalls() {
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(Calls()));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    // With 3 lines seen and 5 in the file, the last 2 are returned. The min keeps the start inside
    // the vector should the file be shorter than at the last look.
    std::vector<std::string> fresh(lines.begin() + std::min(seen_, lines.size()), lines.end());
    seen_ = lines.size();
    return fresh;
  }
  // Fixture plug-ins in Plugins/<name> with settings of their own in
  // Configs/<name>, started by `plugins` (plugin.xml).
  void StartWithFixtures(const std::vector<std::string>& names = {"good"}, const std::string& plugins = "") {
    // The folders are filled before the core starts, so that its startup finds the plug-ins.
    // copy_file() throws when the target exists, so each name needs a fresh folder in the
    // program's Plugins.
    for (const std::string& name : names) {
      std::filesystem::create_directories(Folder(name));
      std::filesystem::copy_file(std::string(HLV_PLUGIN_FIXTURE_DIR) + "/" + name + "/addon64.so",
                                 Folder(name) + "/addon64.so");
      std::filesystem::create_directories(Configs() + "/" + name);
      // An empty but valid settings file, which gives the reset tests something to delete.
      WriteFile(Configs() + "/" + name + "/config.xml", SettingsXml({}));
    }
    // With no text given, plugin.xml is not written at all, which is not the same as writing an
    // empty one.
    if (plugins.empty())
      StartCore();
    else
      StartCore({{"plugin.xml", plugins}});
    Core::GetInstance()->Config();
  }

  wxWindow* OpenPlugins() {
    frame_ = Open(PREF_PANEL::PLUGINS);
    EXPECT_EQ(ShownPage(frame_), "Plug-in Settings");
    return ShownPanel(frame_);
  }
  wxListCtrl* List(wxWindow* page) { return Find<wxListCtrl>("ID_LISTCTRL_PLUGIN", page); }
  // Hides the fixture's SelectRow(), hence the qualified call. A failed ASSERT ends this helper
  // and not the test.
  void SelectRow(wxWindow* page, long row) { ASSERT_TRUE(PrefsTest::SelectRow(List(page), row)) << "row " << row; }
  void Save() {
    ASSERT_TRUE(ClickToolUntil(Commands(frame_), ToolId(Commands(frame_), "Save"), [] { return !FrameOpen(); }));
  }
  static Plugin* Fixture(int number) {
    UID id;
    // The number goes in as two hexadecimal digits: 1 gives 5E570001 and 10 gives 5E57000A. It has
    // to stay below 256 to keep the identifier's length.
    UidFromString(wxString::Format("5E5700%02X-7E57-4A11-8000-000000000001", number).wc_str(), id);
    return PluginManager::GetInstance()->FindPlugin(id);
  }
  static Plugin* Good() { return Fixture(1); }
  static Plugin* Settled() { return Fixture(10); }
  // False covers both a plug-in that the manager does not find and one that it has but does not
  // run.
  static bool Running(Plugin* plugin) { return plugin && PluginManager::GetInstance()->IsEnabled(plugin); }
  // The settings key of fixture `number` as Python's uuid module writes the
  // identifier, upper-cased.
  static std::string UuidKey(int number) {
    // Computes the key independently of the program's own formatting. For 10 the first field is
    // 0x5E570000 + 10, so the result is 5E57000A-7E57-4A11-8000-000000000001.
    std::string key = ProgramOutput({"/usr/bin/python3", "-c",
                                     "import uuid; print(str(uuid.UUID(fields=(0x5E570000 + " + std::to_string(number) +
                                         ", 0x7E57, 0x4A11, 0x80, 0x00, 1))).upper())"});
    if (!key.empty() && key.back() == '\n') key.pop_back();
    return key;
  }
  bool Enabled(wxWindow* page, const char* name) { return Find<wxWindow>(name, page)->IsEnabled(); }

  PreferenceFrame* frame_ = nullptr;
  std::size_t seen_ = 0;
};

// Clearing the box changes the row's text at once, but the plug-in itself goes on running until
// Save writes State 0 and applies it.
TEST_F(PluginTest, PluginRowsShowTheRecordAndEnableIsSavedAsState) {
  StartWithFixtures();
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

// A row is cleared first, so that there is a pending edit for the master switch to discard. Save
// must then write Enable 0 to core.xml and nothing about the row.
TEST_F(PluginTest, PluginMasterSwitchOffWritesOnlyItself) {
  StartWithFixtures();
  wxWindow* page = OpenPlugins();
  SelectRow(page, 0);
  auto* enable = Find<wxCheckBox>("ID_CHECKBOX_SWITCH", page);
  ASSERT_TRUE(ClickUntil(enable, [&] { return !enable->GetValue(); }));
  auto* master = Find<wxCheckBox>("ID_CHECKBOX_PLUGIN", page);
  ASSERT_TRUE(ClickUntil(master, [&] { return !master->GetValue(); }));
  // Turning the master switch off also drops the selection, so no row is left for the disabled
  // controls to act on.
  EXPECT_EQ(List(page)->GetSelectedItemCount(), 0);
  for (const char* name : {"ID_LISTCTRL_PLUGIN", "ID_BUTTON_INSTALL", "ID_CHECKBOX_SWITCH", "ID_CHECKBOX_REMOVE",
                           "ID_CHECKBOX_RESET", "ID_BUTTON_DETAILS"})
    EXPECT_FALSE(Find<wxWindow>(name, page)->IsEnabled()) << name;
  Save();
  EXPECT_EQ(Stored(Configs() + "/core.xml", "Plugin", "Enable"), "0");
  // "<missing>" and not "0": the row's cleared box must leave no trace in plugin.xml.
  EXPECT_EQ(Stored(Configs() + "/plugin.xml", "State", kGoodId), "<missing>");
}

// Both buttons need the row to be enabled. Beyond that Config needs a probe answer that is not
// below 0, and Help needs help.html in the plug-in's folder; "settled" meets both and "good"
// neither.
TEST_F(PluginTest, PluginConfigAndHelpNeedEnableAndTheProbeOrTheGuide) {
  StartWithFixtures({"good", "settled"});
  WriteFile(Folder("settled") + "/help.html", "<html><body>Guide</body></html>");
  wxWindow* page = OpenPlugins();
  ASSERT_EQ(List(page)->GetItemCount(), 2);
  // The tests address rows by number, so this pins the order: "good" is row 0 and "settled" row 1.
  ASSERT_EQ(List(page)->GetItemText(1, 0), "Fixture settled");
  SelectRow(page, 1);
  EXPECT_TRUE(Enabled(page, "ID_BUTTON_CONFIG")) << "its probe answers 0";
  EXPECT_TRUE(Enabled(page, "ID_BUTTON_HELP")) << "its folder has help.html";
  auto* enable = Find<wxCheckBox>("ID_CHECKBOX_SWITCH", page);
  // Clearing the box is enough to disable both buttons, although the plug-in runs on until Save.
  // Ticking it again must bring them back without a reload.
  ASSERT_TRUE(ClickUntil(enable, [&] { return !enable->GetValue(); }));
  EXPECT_FALSE(Enabled(page, "ID_BUTTON_CONFIG"));
  EXPECT_FALSE(Enabled(page, "ID_BUTTON_HELP"));
  ASSERT_TRUE(ClickUntil(enable, [&] { return enable->GetValue(); }));
  EXPECT_TRUE(Enabled(page, "ID_BUTTON_CONFIG"));
  EXPECT_TRUE(Enabled(page, "ID_BUTTON_HELP"));
  SelectRow(page, 0);
  EXPECT_FALSE(Enabled(page, "ID_BUTTON_CONFIG")) << "good's probe answers below 0";
  EXPECT_FALSE(Enabled(page, "ID_BUTTON_HELP"));

  SelectRow(page, 1);
  // The record is named before the click, as its appearance is what ends the click loop.
  // WaitForRecord() then supplies the entries, the second of which must hold the guide's path.
  const std::string record = DesktopSandbox::NewRecord();
  ASSERT_TRUE(ClickUntil(Find<wxWindow>("ID_BUTTON_HELP", page), [&] { return Exists(record); }));
  const std::vector<std::string> opened = DesktopSandbox::WaitForRecord(record);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[1].find("Plugins/settled/help.html"), std::string::npos) << opened[1];
}

TEST_F(PluginTest, PluginStoppedOneEnabledStartsAfterSaveAndAWithdrawnRemovalKeepsIt) {
  const std::string settledKey = UuidKey(10);
  // Checks the Python result against a literal first. Were it empty or different, the State entry
  // below would not match the plug-in, and the test would fail later for a less obvious reason.
  ASSERT_EQ(settledKey, "5E57000A-7E57-4A11-8000-000000000001");
  StartWithFixtures({"good", "settled"}, SettingsXml({{"State", {{settledKey, "0"}}}}));
  // The marker is written when the core is already up and before the page opens, so the page finds
  // it as a removal still to be done.
  WriteFile(Folder("settled") + "/MODULE_DELETED", "");
  ASSERT_FALSE(Running(Settled()));
  wxWindow* page = OpenPlugins();
  wxListCtrl* list = List(page);
  EXPECT_EQ(list->GetItemText(1, 3), "No");
  SelectRow(page, 1);
  auto* remove = Find<wxCheckBox>("ID_CHECKBOX_REMOVE", page);
  auto* enable = Find<wxCheckBox>("ID_CHECKBOX_SWITCH", page);
  EXPECT_TRUE(remove->GetValue()) << "a removal is pending";
  EXPECT_FALSE(enable->GetValue());
  ASSERT_TRUE(ClickUntil(enable, [&] { return enable->GetValue(); }));
  EXPECT_EQ(list->GetItemText(1, 3), "Yes");
  // The box is ticked, yet the plug-in has not been started. Config depends on an answer from a
  // running plug-in and not on the tick alone.
  EXPECT_FALSE(Enabled(page, "ID_BUTTON_CONFIG")) << "nothing runs to answer the probe";
  EXPECT_FALSE(Running(Settled())) << "started only by Save";
  // Withdrawing the removal has to reach the disk: after Save the marker is gone and the plug-in's
  // library is still there.
  ASSERT_TRUE(ClickUntil(remove, [&] { return !remove->GetValue(); }));
  Save();
  EXPECT_TRUE(Running(Settled()));
  EXPECT_EQ(Stored(Configs() + "/plugin.xml", "State", settledKey), "1");
  // "good" was not touched, but its state is written too, as 1.
  EXPECT_EQ(Stored(Configs() + "/plugin.xml", "State", UuidKey(1)), "1");
  EXPECT_FALSE(Exists(Folder("settled") + "/MODULE_DELETED"));
  EXPECT_TRUE(Exists(Folder("settled") + "/addon64.so"));
}

TEST_F(PluginTest, PluginResetStopsItDeletesItsSettingsAndItStartsAgain) {
  StartWithFixtures({"good", "settled"});
  wxWindow* page = OpenPlugins();
  SelectRow(page, 0);
  auto* reset = Find<wxCheckBox>("ID_CHECKBOX_RESET", page);
  ASSERT_TRUE(ClickUntil(reset, [&] { return reset->GetValue(); }));
  // Discards the calls made during startup, so that the next look holds just what Save caused.
  NewCalls();
  Save();
  const std::vector<std::string> calls = NewCalls();
  // Gives the position of the first such call, or the size of the list when there is none.
  const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
  // Had "good Start" not been called, its position would be the list's size and this check would
  // still hold, so the next line rules that out. With {"good Terminate", "good Start"} the
  // positions are 0 and 1, and "settled Terminate" gives 2, the size.
  EXPECT_LT(at("good Terminate"), at("good Start")) << ::testing::PrintToString(calls);
  EXPECT_LT(at("good Start"), static_cast<long>(calls.size())) << ::testing::PrintToString(calls);
  EXPECT_EQ(at("settled Terminate"), static_cast<long>(calls.size())) << "only the row asked for";
  EXPECT_TRUE(Running(Good()));
  // The plug-in's whole settings folder goes, while the other plug-in's file stays.
  EXPECT_FALSE(Exists(Configs() + "/good"));
  EXPECT_TRUE(Exists(Configs() + "/settled/config.xml"));
}

// The frame's Reset acts on all plug-ins at once, without the Plug-ins page having been opened.
// Both are stopped, their removal markers and settings folders go, and then they are started
// again.
TEST_F(PluginTest, PluginResetOfTheFrameRunsThePluginStepsInListOrder) {
  StartWithFixtures({"good", "settled"});
  for (const char* name : {"good", "settled"}) WriteFile(Folder(name) + "/MODULE_DELETED", "");
  frame_ = Open(PREF_PANEL::GENERAL);
  NewCalls();
  {
    // The answer to the confirmation is set up before the click that brings the box up, and the
    // inner scope ends it once the frame has closed.
    hlv::platform::testing::DialogAnswer answer("Reset", "Return");
    ASSERT_TRUE(ClickToolUntil(Commands(frame_), ToolId(Commands(frame_), "Reset"), [] { return !FrameOpen(); }));
  }
  const std::vector<std::string> calls = NewCalls();
  const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
  EXPECT_LT(at("good Terminate"), at("settled Terminate")) << ::testing::PrintToString(calls);
  EXPECT_LT(at("settled Terminate"), at("good Start")) << "every one stopped before the defaults apply";
  EXPECT_LT(at("good Start"), static_cast<long>(calls.size())) << ::testing::PrintToString(calls);
  for (const char* name : {"good", "settled"}) {
    EXPECT_FALSE(Exists(Folder(name) + "/MODULE_DELETED")) << name;
    EXPECT_FALSE(Exists(Configs() + "/" + name)) << name;
  }
  EXPECT_TRUE(Running(Good()) && Running(Settled())) << "the defaults start them again";
}

TEST_F(PluginTest, PluginInstallAddsTheNewOneAsTheSelectedLastRow) {
  // "good" must not be installed beforehand, since the package brings in that same plug-in.
  StartWithFixtures({"settled"});
  wxWindow* page = OpenPlugins();
  wxListCtrl* list = List(page);
  ASSERT_EQ(list->GetItemCount(), 1);
  // The chooser's answer is queued before the click. Both prompt objects have to outlive the
  // installation, which runs while ClickUntil() waits for the second row.
  ScriptedPrompts chooser;
  chooser.answers = {ScriptedPrompts::Ok(std::string(HLV_PLUGIN_FIXTURE_DIR) + "/../packages/zipped.HLV")};
  QuietInstallPrompts boxes;
  ASSERT_TRUE(ClickUntil(Find<wxWindow>("ID_BUTTON_INSTALL", page), [&] { return list->GetItemCount() == 2; }));
  ASSERT_EQ(chooser.questions.size(), 1u);
  EXPECT_EQ(chooser.questions[0].file.wildcard, "Helvar Package (*.HLV)|*.HLV");
  EXPECT_EQ(boxes.said, std::vector<wxString>{"Plug-in installed successfully."});
  EXPECT_EQ(list->GetItemText(1, 0), "Fixture good");
  // A newly installed plug-in starts out disabled, and Save records that as State 0 without
  // starting it.
  EXPECT_EQ(list->GetItemText(1, 3), "No");
  EXPECT_NE(list->GetItemState(1, wxLIST_STATE_SELECTED), 0);
  EXPECT_FALSE(Find<wxCheckBox>("ID_CHECKBOX_SWITCH", page)->GetValue());
  EXPECT_TRUE(Enabled(page, "ID_CHECKBOX_SWITCH"));
  EXPECT_FALSE(Enabled(page, "ID_BUTTON_UPDATE"));
  Save();
  EXPECT_EQ(Stored(Configs() + "/plugin.xml", "State", kGoodId), "0");
  EXPECT_FALSE(Running(Good()));
  // The folder has the package's name, "zipped", and not that of the plug-in inside it, "good".
  EXPECT_TRUE(Exists(Folder("zipped") + "/addon64.so"));
}

TEST_F(PluginTest, PluginScreenshotOfThePage) {
  // Stopping "settled" puts one running and one stopped plug-in into the picture.
  StartWithFixtures({"good", "settled"}, SettingsXml({{"State", {{UuidKey(10), "0"}}}}));
  OpenPlugins();
  EXPECT_TRUE(LooksLike(frame_, "plugins"));
}

}  // namespace
}  // namespace testing
}  // namespace Helvar
