// The Sounds page: rows, the folder's files, the master switch, presets and
// the preview, on real widgets with the file choosers answered by script.
#include <signal.h>
#include <sys/resource.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>

#include <filesystem>

#include "dialogs/preferences/SoundPanel.h"
#include "dialogs/preferences/tests/PrefsFixture.h"
#include "dialogs/prompts/tests/ScriptedPrompts.h"
#include "platform/process/tests/RunProgram.h"

namespace Helvar {
namespace testing {
namespace {

using hlv::testing::RunProgram;

const std::string kEmptySettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration/>\n";

class SoundTest : public PrefsTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Program() + "/Sounds");
    for (const char* file : {"Popup.B.wav", "Popup.A.wav", "Other.wav", ".Popup.hidden.wav"})
      WriteFile(Program() + "/Sounds/" + file, "RIFF");
  }
  wxWindow* OpenSounds() {
    StartCore({{"sound.xml", kEmptySettings}});
    PreferenceFrame* frame = Open(PREF_PANEL::SOUND);
    EXPECT_EQ(ShownPage(frame), "Sound Settings");
    frame_ = frame;
    return ShownPanel(frame);
  }
  wxListCtrl* List(wxWindow* page) { return Find<wxListCtrl>("ID_LISTCTRL_EVENT_LIST", page); }
  // Selects `row` with a click.
  void SelectRow(wxWindow* page, long row) { ASSERT_TRUE(PrefsTest::SelectRow(List(page), row)) << "row " << row; }
  std::vector<wxString> Entries(wxWindow* page) {
    const wxArrayString entries = Find<wxChoice>("ID_CHOICE_SOUND", page)->GetStrings();
    return std::vector<wxString>(entries.begin(), entries.end());
  }
  void Menu(wxWindow* page, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    page->GetEventHandler()->ProcessEvent(event);
  }
  void Save() {
    ASSERT_TRUE(ClickToolUntil(Commands(frame_), ToolId(Commands(frame_), "Save"), [] { return !FrameOpen(); }));
  }
  std::string Sounds(const std::string& catalog, const std::string& key) {
    return Stored(Configs() + "/sound.xml", catalog, key);
  }
  std::string Count(const std::string& file, const std::string& catalog) {
    return XPath(file, "count(/configuration/config[@catalog='" + catalog + "']/property)");
  }

  PreferenceFrame* frame_ = nullptr;
  ScriptedPrompts prompts_;
};

TEST_F(SoundTest, SoundRowOffersTheFolderFilesAndStoresTheChosenOne) {
  wxWindow* page = OpenSounds();
  wxListCtrl* list = List(page);
  ASSERT_EQ(list->GetItemCount(), 14);
  EXPECT_EQ(list->GetItemText(0), "Kick Off");
  for (long row = 0; row < 14; ++row) {
    EXPECT_EQ(list->GetItemText(row, 1), "<Default>") << row;
    EXPECT_EQ(list->GetItemText(row, 2), "Yes") << row;
  }
  SelectRow(page, 3);  // Launcher Show: its default file begins with "Popup"
  EXPECT_EQ(Entries(page), (std::vector<wxString>{"<Default>", "Popup.A.wav", "Popup.B.wav"}));
  auto* choice = Find<wxChoice>("ID_CHOICE_SOUND", page);
  EXPECT_TRUE(choice->IsEnabled());
  // The toolkit's choice opens a menu; the keys pick the third entry.
  for (int attempt = 0; attempt < 5 && choice->GetSelection() != 2; ++attempt) {
    ClickUntil(choice, [] { return false; });
    RunProgram({"xdotool", "key", "End", "Return"});
    Pump([&] { return choice->GetSelection() == 2; }, 3);
  }
  ASSERT_EQ(choice->GetSelection(), 2);
  EXPECT_EQ(list->GetItemText(3, 1), "Popup.B.wav");
  SelectRow(page, 4);
  SelectRow(page, 3);
  EXPECT_EQ(Entries(page),
            (std::vector<wxString>{"<Default>", "Popup.A.wav", "Popup.B.wav", "./Sounds/Popup.B.wav"}))
      << "the stored path is an entry of its own";
  EXPECT_EQ(choice->GetSelection(), 3);
  Save();
  EXPECT_EQ(Sounds("Path", "LauncherPopup"), "./Sounds/Popup.B.wav");
  EXPECT_EQ(Sounds("Path", "Kickoff"), "");
  EXPECT_EQ(Count(Configs() + "/sound.xml", "State"), "14");
  EXPECT_EQ(Count(Configs() + "/sound.xml", "Path"), "14");
  EXPECT_EQ(Stored(Configs() + "/core.xml", "Sound", "Enable"), "1");
}

TEST_F(SoundTest, SoundMasterSwitchOffStillWritesEveryRow) {
  wxWindow* page = OpenSounds();
  SelectRow(page, 1);
  auto* master = Find<wxCheckBox>("ID_CHECKBOX_SOUND", page);
  ASSERT_TRUE(ClickUntil(master, [&] { return !master->GetValue(); }));
  EXPECT_FALSE(List(page)->IsEnabled());
  EXPECT_FALSE(Find<wxWindow>("ID_CHECKBOX_SWITCH", page)->IsEnabled());
  EXPECT_FALSE(Find<wxWindow>("ID_BUTTON_PRESET", page)->IsEnabled());
  EXPECT_EQ(List(page)->GetSelectedItemCount(), 0);
  Save();
  EXPECT_EQ(Stored(Configs() + "/core.xml", "Sound", "Enable"), "0");
  EXPECT_EQ(Count(Configs() + "/sound.xml", "State"), "14");
  EXPECT_EQ(Count(Configs() + "/sound.xml", "Path"), "14");
}

TEST_F(SoundTest, PresetExportThenImportRestoresTheRowsAndKeepsWhatThePageDoesNotWrite) {
  wxWindow* page = OpenSounds();
  wxListCtrl* list = List(page);
  // A browsed file for one row, switched off another.
  SelectRow(page, 5);
  prompts_.answers = {ScriptedPrompts::Ok("/somewhere/one.wav"), ScriptedPrompts::Ok("/somewhere/two.wav")};
  auto* browse = Find<wxWindow>("ID_BUTTON_BROWSE", page);
  ASSERT_TRUE(ClickUntil(browse, [&] { return list->GetItemText(5, 1) == "one.wav"; }));
  ASSERT_TRUE(ClickUntil(browse, [&] { return list->GetItemText(5, 1) == "two.wav"; }));
  EXPECT_EQ(Entries(page).back(), "/somewhere/two.wav");
  EXPECT_EQ(Entries(page).size(), 4u) << "the second browse replaced the first";
  auto* enable = Find<wxCheckBox>("ID_CHECKBOX_SWITCH", page);
  ASSERT_TRUE(ClickUntil(enable, [&] { return !enable->GetValue(); }));

  const std::string preset = Root() + "/mine.PRESET";
  WriteFile(preset, SettingsXml({{"State", {{"MenuDismiss", "0"}}}}));
  prompts_.answers = {ScriptedPrompts::Ok(preset)};
  Menu(page, SoundPanel::PRESET_EXPORT);
  EXPECT_EQ(Stored(preset, "State", "MenuDismiss"), "0") << "kept";
  EXPECT_EQ(Stored(preset, "Path", "MessagePopup"), "/somewhere/two.wav");
  EXPECT_EQ(Stored(preset, "State", "MessagePopup"), "0");
  ASSERT_EQ(prompts_.questions.size(), 3u);
  EXPECT_EQ(prompts_.questions.back().file.wildcard, "Preset files (*.PRESET)|*.PRESET");

  Menu(page, SoundPanel::PRESET_DEFAULT);
  EXPECT_EQ(list->GetItemText(5, 1), "<Default>");
  EXPECT_EQ(list->GetItemText(5, 2), "Yes");
  EXPECT_TRUE(Find<wxCheckBox>("ID_CHECKBOX_SOUND", page)->GetValue());

  prompts_.answers = {ScriptedPrompts::Ok(preset)};
  Menu(page, SoundPanel::PRESET_IMPORT);
  EXPECT_EQ(list->GetItemText(5, 1), "two.wav");
  EXPECT_EQ(list->GetItemText(5, 2), "No");
  for (long row = 0; row < 14; ++row)
    if (row != 5) {
      EXPECT_EQ(list->GetItemText(row, 2), "Yes") << row;
    }
}

TEST_F(SoundTest, PresetBuiltInOnesAreListedByNameAndLoad) {
  WriteFile(Program() + "/Sounds/Quiet.xml.preset", SettingsXml({{"State", {{"ButtonClick", "0"}}}}));
  WriteFile(Program() + "/Sounds/.xml.preset", SettingsXml({}));
  wxWindow* page = OpenSounds();
  Menu(page, SoundPanel::PRESET_FIRST + 1);  // sorted: ".xml.preset", "Quiet.xml.preset"
  EXPECT_EQ(List(page)->GetItemText(9, 2), "No");  // Item Select
  Menu(page, SoundPanel::PRESET_FIRST);
  EXPECT_EQ(List(page)->GetItemText(9, 2), "Yes") << "the empty preset: every row on";
}

TEST_F(SoundTest, PresetExportToAFullDiskSaysSo) {
  wxWindow* page = OpenSounds();
  const std::string preset = Root() + "/full.PRESET";
  prompts_.answers = {ScriptedPrompts::Ok(preset)};
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, SIG_IGN);
  const rlimit full{0, limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &full);
  Menu(page, SoundPanel::PRESET_EXPORT);
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, SIG_DFL);
  ASSERT_FALSE(shell_.boxTexts.empty());
  EXPECT_NE(shell_.boxTexts.back().find(L"full.PRESET"), std::wstring::npos);
  EXPECT_TRUE(FrameOpen());
}

}  // namespace
}  // namespace testing
}  // namespace Helvar
