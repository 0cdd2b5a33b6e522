// The Sounds page: rows, the folder's files, the master switch, presets and
// the preview, on real widgets with the file choosers answered by script.
// The preview plays into a recorder that takes the sound at its real rate.
#include <gtk/gtk.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/sound/tests/BlockingPipe.h"
#include "core/sound/tests/RecordingHome.h"
#include "dialogs/preferences/SoundPanel.h"
#include "dialogs/preferences/tests/PrefsFixture.h"
#include "dialogs/prompts/tests/ScriptedPrompts.h"
#include "platform/process/tests/RunProgram.h"

namespace Helvar {
namespace testing {
namespace {

using hlv::testing::RunProgram;

// The initializer does the work: it registers the environment before main runs, and the test
// framework then owns the object and sets it up before the first test. The variable itself is not
// read.
[[maybe_unused]] auto* const kHome = ::testing::AddGlobalTestEnvironment(new test::RecordingHome(true));

// Well-formed but without any catalog, so the page has no stored values to show and falls back on
// its defaults.
const std::string kEmptySettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration/>\n";
// One plug-in state switched off, so that plugin.xml has content of its own whose loss or
// rewriting would change the file's hash.
const std::string kPluginSettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n"
                                    "  <config catalog=\"State\">\n"
                                    "    <property key=\"00000000-0000-0000-0000-000000000001\" value=\"0\"/>\n"
                                    "  </config>\n</configuration>\n";

// A wave file of 16-bit stereo at 44.1 kHz holding `data`.
std::string Wave(const std::string& data) {
  return test::Riff(test::Chunk("fmt ", test::FormatBody(1, 2, 44100, 16)) + test::Chunk("data", data));
}
// Each frame is 4 bytes, two channels of 16 bits, which makes 176400 bytes a second.
constexpr std::size_t kBytesPerSecond = 44100 * 4;

class SoundTest : public PrefsTest {
 protected:
  // The listing tests need only names, so the files hold no sound. B is written before A to show
  // that the entries are sorted; "Other.wav" lacks the prefix and the last name starts with a dot,
  // and neither may be offered.
  void SetUp() override {
    std::filesystem::create_directories(Program() + "/Sounds");
    for (const char* file : {"Popup.B.wav", "Popup.A.wav", "Other.wav", ".Popup.hidden.wav"})
      WriteFile(Program() + "/Sounds/" + file, "RIFF");
  }
  // Starts the core on the given settings, opens the frame on this page and returns the panel in
  // which the tests look up controls. The frame is kept in frame_ for Save and the screenshot.
  // Save closes the frame, so neither pointer may be used after it.
  wxWindow* OpenSounds(const std::string& core = kEmptySettings, const std::string& sounds = kEmptySettings) {
    StartCore({{"core.xml", core}, {"sound.xml", sounds}, {"plugin.xml", kPluginSettings}});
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
  // Hands the command straight to the page without opening a menu. ProcessEvent returns once the
  // handler has run, so the result can be checked on the next line, but the answers for any prompt
  // must be queued before the call.
  void Menu(wxWindow* page, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    page->GetEventHandler()->ProcessEvent(event);
  }
  // The frame closing is the sign that the click on Save was taken; the files are read only after
  // that. A failed ASSERT in a helper like this leaves the helper, not the test that called it.
  void Save() {
    ASSERT_TRUE(ClickToolUntil(Commands(frame_), ToolId(Commands(frame_), "Save"), [] { return !FrameOpen(); }));
  }
  std::string Sounds(const std::string& catalog, const std::string& key) {
    return Stored(Configs() + "/sound.xml", catalog, key);
  }
  // Returns the number as text. Properties are counted, not distinct keys, so an expected "14"
  // also fails when a row is written twice.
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
  const auto menuShown = [&] {
    // GTK reports here whether the choice's menu is up. Keys sent before that would not reach the
    // menu.
    gboolean shown = FALSE;
    g_object_get(choice->GetHandle(), "popup-shown", &shown, nullptr);
    return shown != FALSE;
  };
  // Keys can get lost while the menu is opening, so the whole sequence is tried up to five times.
  // End moves to the last of the three entries, index 2, and Return picks it. The assertion after
  // the loop decides, so the results of the waits inside it are not checked.
  for (int attempt = 0; attempt < 5 && choice->GetSelection() != 2; ++attempt) {
    ClickUntil(choice, menuShown);
    RunProgram({"xdotool", "key", "End", "Return"});
    Pump([&] { return choice->GetSelection() == 2; }, 3);
  }
  ASSERT_EQ(choice->GetSelection(), 2);
  EXPECT_EQ(list->GetItemText(3, 1), "Popup.B.wav");
  // Leaving the row and coming back fills the choice anew from what the row now holds. Until then
  // it still has the three entries it was opened with.
  SelectRow(page, 4);
  SelectRow(page, 3);
  EXPECT_EQ(Entries(page),
            (std::vector<wxString>{"<Default>", "Popup.A.wav", "Popup.B.wav", "./Sounds/Popup.B.wav"}))
      << "the stored path is an entry of its own";
  EXPECT_EQ(choice->GetSelection(), 3);
  Save();
  EXPECT_EQ(Sounds("Path", "LauncherPopup"), "./Sounds/Popup.B.wav");
  // Empty, not "<missing>": a row on its default file still gets a Path property, with no text in
  // it.
  EXPECT_EQ(Sounds("Path", "Kickoff"), "");
  // All 14 rows are written, although only one was changed.
  EXPECT_EQ(Count(Configs() + "/sound.xml", "State"), "14");
  EXPECT_EQ(Count(Configs() + "/sound.xml", "Path"), "14");
  EXPECT_EQ(Stored(Configs() + "/core.xml", "Sound", "Enable"), "1");
}

TEST_F(SoundTest, SoundMasterSwitchOffStillWritesEveryRow) {
  wxWindow* page = OpenSounds();
  // A row is selected first so that the check further down can show that switching sounds off
  // clears the selection.
  SelectRow(page, 1);
  auto* master = Find<wxCheckBox>("ID_CHECKBOX_SOUND", page);
  ASSERT_TRUE(ClickUntil(master, [&] { return !master->GetValue(); }));
  EXPECT_FALSE(List(page)->IsEnabled());
  EXPECT_FALSE(Find<wxWindow>("ID_CHECKBOX_SWITCH", page)->IsEnabled());
  EXPECT_FALSE(Find<wxWindow>("ID_BUTTON_PRESET", page)->IsEnabled());
  EXPECT_EQ(List(page)->GetSelectedItemCount(), 0);
  // Taken just before Save, so a difference afterwards can only come from saving.
  const std::string plugins = Sha256(Configs() + "/plugin.xml");
  Save();
  EXPECT_EQ(Stored(Configs() + "/core.xml", "Sound", "Enable"), "0");
  EXPECT_EQ(Count(Configs() + "/sound.xml", "State"), "14");
  EXPECT_EQ(Count(Configs() + "/sound.xml", "Path"), "14");
  EXPECT_EQ(Sha256(Configs() + "/plugin.xml"), plugins) << "the Plug-ins page was never opened";
}

// A round trip through a preset file: change row 5, export, reset the page, import. The reset in
// the middle matters, because without it the row would show the right values even if the import
// did nothing.
TEST_F(SoundTest, PresetExportThenImportRestoresTheRowsAndKeepsWhatThePageDoesNotWrite) {
  wxWindow* page = OpenSounds();
  wxListCtrl* list = List(page);
  // A browsed file for one row, switched off another.
  SelectRow(page, 5);
  // The answers are used up in order, one for each time the file chooser is asked for, so the
  // first browse gets one.wav and the second two.wav.
  prompts_.answers = {ScriptedPrompts::Ok("/somewhere/one.wav"), ScriptedPrompts::Ok("/somewhere/two.wav")};
  auto* browse = Find<wxWindow>("ID_BUTTON_BROWSE", page);
  ASSERT_TRUE(ClickUntil(browse, [&] { return list->GetItemText(5, 1) == "one.wav"; }));
  ASSERT_TRUE(ClickUntil(browse, [&] { return list->GetItemText(5, 1) == "two.wav"; }));
  EXPECT_EQ(Entries(page).back(), "/somewhere/two.wav");
  // The default, Popup.A.wav, Popup.B.wav and one browsed path. Had the first browse been kept
  // there would be five.
  EXPECT_EQ(Entries(page).size(), 4u) << "the second browse replaced the first";
  auto* enable = Find<wxCheckBox>("ID_CHECKBOX_SWITCH", page);
  ASSERT_TRUE(ClickUntil(enable, [&] { return !enable->GetValue(); }));

  const std::string preset = Root() + "/mine.PRESET";
  // The preset exists before the export and holds a key that none of the page's rows writes. The
  // export has to merge into the file, not replace it, for that key to survive.
  WriteFile(preset, SettingsXml({{"State", {{"MenuDismiss", "0"}}}}));
  prompts_.answers = {ScriptedPrompts::Ok(preset)};
  Menu(page, SoundPanel::PRESET_EXPORT);
  EXPECT_EQ(Stored(preset, "State", "MenuDismiss"), "0") << "kept";
  EXPECT_EQ(Stored(preset, "Path", "MessagePopup"), "/somewhere/two.wav");
  EXPECT_EQ(Stored(preset, "State", "MessagePopup"), "0");
  // Two browses and one export. The count also shows that neither browse click was repeated, which
  // would have asked again.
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
  // The export wrote the state of the other rows too, and they were on, so the import must leave
  // them on.
  for (long row = 0; row < 14; ++row)
    if (row != 5) {
      EXPECT_EQ(list->GetItemText(row, 2), "Yes") << row;
    }
}

// A preset cut short would read as every row on, on its default file: the
// page says which file it could not read and shows what it showed, and
// Save writes that.
TEST_F(SoundTest, PresetThatDoesNotParseLeavesThePageAsItWasAndSaysWhich) {
  // Only the closing tag is removed: the property is still there to be read, but the document is
  // no longer well-formed. It says "1" where the page's settings say "0", so taking over even part
  // of it would show.
  std::string cut = SettingsXml({{"State", {{"MessagePopup", "1"}}}});
  cut.erase(cut.rfind("</configuration>"));
  WriteFile(Program() + "/Sounds/Cut.xml.preset", cut);
  const std::string imported = Root() + "/cut.PRESET";
  WriteFile(imported, cut);
  // Row 5 differs from the defaults in both columns, so a fall back to defaults would be noticed
  // as well as a partly loaded preset.
  wxWindow* page = OpenSounds(kEmptySettings, SettingsXml({{"State", {{"MessagePopup", "0"}}},
                                                           {"Path", {{"MessagePopup", "/somewhere/mine.wav"}}}}));
  wxListCtrl* list = List(page);
  const auto rowsUnchanged = [&](const char* when) {
    EXPECT_EQ(list->GetItemText(5, 1), "mine.wav") << when;
    EXPECT_EQ(list->GetItemText(5, 2), "No") << when;
  };
  prompts_.answers = {ScriptedPrompts::Ok(imported)};
  Menu(page, SoundPanel::PRESET_IMPORT);
  rowsUnchanged("imported");
  ASSERT_EQ(shell_.boxTexts.size(), 1u);
  EXPECT_EQ(shell_.boxTexts.back(), L"The presets could not be read from \"" + wxString::FromUTF8(imported).ToStdWstring() + L"\".");
  // Cut.xml.preset is the only built-in preset in the folder, so the first preset id stands for
  // it.
  Menu(page, SoundPanel::PRESET_FIRST);
  rowsUnchanged("built-in");
  ASSERT_EQ(shell_.boxTexts.size(), 2u);
  EXPECT_NE(shell_.boxTexts.back().find(L"Cut.xml.preset"), std::wstring::npos);
  // The page still holds its own values after both failures, and these are what must reach
  // sound.xml.
  Save();
  EXPECT_EQ(Sounds("State", "MessagePopup"), "0");
  EXPECT_EQ(Sounds("Path", "MessagePopup"), "/somewhere/mine.wav");
  EXPECT_EQ(ReadFile(imported), cut) << "only read";
}

TEST_F(SoundTest, PresetBuiltInOnesAreListedByNameAndLoad) {
  WriteFile(Program() + "/Sounds/Quiet.xml.preset", SettingsXml({{"State", {{"ButtonClick", "0"}}}}));
  // A name that is nothing but the extension is listed like the others, and it sorts first because
  // a dot comes before letters.
  WriteFile(Program() + "/Sounds/.xml.preset", SettingsXml({}));
  wxWindow* page = OpenSounds();
  Menu(page, SoundPanel::PRESET_FIRST + 1);  // sorted: ".xml.preset", "Quiet.xml.preset"
  EXPECT_EQ(List(page)->GetItemText(9, 2), "No");  // Item Select
  // Loaded on top of the preset that switched row 9 off. The row coming back on shows that a
  // preset replaces the state of the page and is not merged into it.
  Menu(page, SoundPanel::PRESET_FIRST);
  EXPECT_EQ(List(page)->GetItemText(9, 2), "Yes") << "the empty preset: every row on";
}

TEST_F(SoundTest, PresetExportToAFullDiskSaysSo) {
  wxWindow* page = OpenSounds();
  const std::string preset = Root() + "/full.PRESET";
  prompts_.answers = {ScriptedPrompts::Ok(preset)};
  // Only the export runs under the limit; the settings and the page were set up before it, with
  // room to write.
  OnAFullDisk([&] { Menu(page, SoundPanel::PRESET_EXPORT); });
  // An ASSERT, because back() on an empty vector is undefined.
  ASSERT_FALSE(shell_.boxTexts.empty());
  EXPECT_NE(shell_.boxTexts.back().find(L"full.PRESET"), std::wstring::npos);
  EXPECT_TRUE(FrameOpen());
}

// The numbers start at 1000 so that all names have four digits and sort in numeric order, up to
// 1299. Only that last file switches a row off, so the row tells at the end whether exactly this
// preset was loaded.
TEST_F(SoundTest, PresetMenuOffersEveryBuiltInPresetUnderItsName) {
  // More presets than the fixed entries' ids leave room for below them.
  for (int n = 0; n < 300; ++n)
    WriteFile(Program() + "/Sounds/" + std::to_string(1000 + n) + ".xml.preset",
              n == 299 ? SettingsXml({{"State", {{"AlertPopup", "0"}}}}) : kEmptySettings);
  WriteFile(Program() + "/Sounds/.xml.preset", kEmptySettings);
  wxWindow* page = OpenSounds();
  auto* presets = Find<wxButton>("ID_BUTTON_PRESET", page);
  // The entries of the menu the button pops up, read while it is open; the
  // menu is then closed as a click elsewhere would.
  std::vector<std::pair<int, wxString>> entries;
  presets->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
    event.Skip();
    wxMenu* menu = event.GetMenu();
    if (!menu || !entries.empty()) return;
    for (const wxMenuItem* item : menu->GetMenuItems())
      entries.emplace_back(item->GetId(), item->IsSeparator() ? "-" : item->GetItemLabelText());
    // The event arrives while the menu is still being opened, so closing it is left to an idle
    // callback, which runs once the menu's own loop is turning. The lambda captures nothing, as a
    // C callback requires, and gets the GTK menu as its argument; G_SOURCE_REMOVE makes it run
    // once.
    g_idle_add(
        [](gpointer shown) -> gboolean {
          gtk_menu_popdown(GTK_MENU(shown));
          return G_SOURCE_REMOVE;
        },
        menu->m_menu);
  });
  ASSERT_TRUE(ClickUntil(presets, [&] { return !entries.empty(); }));
  // One default entry, a separator, 301 presets, a separator, then import and export: 306. The
  // presets therefore take the indexes 2 to 302.
  ASSERT_EQ(entries.size(), 306u);
  EXPECT_EQ(entries.front().second, "Default Settings");
  EXPECT_EQ(entries[1].second, "-");
  EXPECT_EQ(entries[2].second, " ") << "\".xml.preset\": a blank label";
  EXPECT_EQ(entries[3].second, "1000");
  EXPECT_EQ(entries[302].second, "1299");
  EXPECT_EQ(entries[303].second, "-");
  EXPECT_EQ(entries[304].second, "Import Presets...");
  EXPECT_EQ(entries[305].second, "Export Presets...");
  // Two entries with one id would run the same command, so a preset could load another or open the
  // import. Separators are left out, since they have no command and share an id.
  std::set<int> ids;
  for (const auto& [id, label] : entries)
    if (label != "-") {
      EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice, the second for " << label;
    }
  // Uses the id read from the menu instead of computing it from PRESET_FIRST, so the test does not
  // depend on how the ids are handed out.
  Menu(page, entries[302].first);
  EXPECT_EQ(List(page)->GetItemText(13, 2), "No") << "the last preset loaded";
}

// The order of the streams carries this test: the long default file first, then the browsed one,
// which must cut it off, and last the same file played by aplay for comparison.
TEST_F(SoundTest, PlaybackSoundsWhileSoundsAreOffAndANewOneEndsTheLast) {
  // The alert's default file lasts twenty seconds; a browsed one a tenth.
  const std::string alert = test::Pattern(20 * kBytesPerSecond);
  // 17640 bytes for the tenth of a second and seven more frames of 4 bytes, 17668 in all: still
  // whole frames, but not an even tenth.
  const std::string tenth = test::Pattern(kBytesPerSecond / 10 + 4 * 7);
  WriteFile(Program() + "/Sounds/Popup.ZAQ.Alert.wav", Wave(alert));
  const std::string browsed = Root() + "/tenth.wav";
  WriteFile(browsed, Wave(tenth));
  // Sounds are off in the running settings; the page turns them on without
  // saving.
  wxWindow* page = OpenSounds(SettingsXml({{"Sound", {{"Enable", "0"}}}}));
  auto* master = Find<wxCheckBox>("ID_CHECKBOX_SOUND", page);
  ASSERT_FALSE(master->GetValue());
  ASSERT_TRUE(ClickUntil(master, [&] { return master->GetValue(); }));
  SelectRow(page, 13);  // System Alert, on "<Default>"
  // A stream shows once its reader has started; under load that may take a
  // while, so a click may be repeated: the first recording and the last are
  // the ones compared.
  using test::RecordingHome;
  // Holds once there are as many recordings as streams that were started.
  const auto complete = [] { return RecordingHome::Recordings().size() == RecordingHome::Streams(); };
  auto* play = Find<wxWindow>("ID_BUTTON_PLAY", page);
  ASSERT_TRUE(ClickUntil(play, [] { return RecordingHome::Streams() >= 1; }));
  prompts_.answers = {ScriptedPrompts::Ok(browsed)};
  ASSERT_TRUE(ClickUntil(Find<wxWindow>("ID_BUTTON_BROWSE", page),
                         [&] { return List(page)->GetItemText(13, 1) == "tenth.wav"; }));
  // Counted only now, because the first click may have been repeated; the next wait then needs a
  // stream newer than all of those.
  const std::size_t before = RecordingHome::Streams();
  ASSERT_TRUE(ClickUntil(play, [&] { return RecordingHome::Streams() > before; }));
  ASSERT_TRUE(Pump(complete, 30));
  const std::vector<std::string> recordings = RecordingHome::Recordings();
  // Both are read into memory before aplay adds a recording of its own, so "last" remains the
  // page's final playback.
  const std::string first = test::ReadFile(recordings.front());
  const std::string last = test::ReadFile(recordings.back());
  ASSERT_GE(first.size(), 4096u);
  EXPECT_EQ(first.substr(0, 4096), alert.substr(0, 4096)) << "\"<Default>\" plays the default file";
  // The whole file is 3528000 bytes. The recorder takes sound at its real rate, so half of that
  // would mean ten seconds of playing before the second click ended it.
  EXPECT_LT(first.size(), alert.size() / 2) << "the next playback ended the first";

  // Returns when aplay has finished. Its recording may end in added silence, whereas the page's
  // has to match the file byte for byte.
  ASSERT_EQ(std::system(("aplay -q '" + browsed + "'").c_str()), 0);
  ASSERT_TRUE(Pump([&] { return complete() && RecordingHome::Streams() > recordings.size(); }, 30));
  EXPECT_EQ(last, tenth);
  EXPECT_TRUE(test::IsPaddedWithSilence(test::ReadFile(RecordingHome::Recordings().back()), tenth, '\0'))
      << "as aplay plays it, less the silence it adds";
}

// The click on Playback is handled before the file is even opened: a file
// on a slow disk or a pipe never holds the page up.
TEST_F(SoundTest, PlaybackReadsTheFileOffTheUiThread) {
  const std::string pipe = Root() + "/pipe.wav";
  wxWindow* page = OpenSounds();
  SelectRow(page, 13);
  prompts_.answers = {ScriptedPrompts::Ok(pipe)};
  ASSERT_TRUE(ClickUntil(Find<wxWindow>("ID_BUTTON_BROWSE", page),
                         [&] { return List(page)->GetItemText(13, 1) == "pipe.wav"; }));
  // The event goes directly to the handler, so the call spans the handling alone and not the time
  // a real click takes to arrive. A hand-made event names no sender, hence the button is set as
  // its object.
  EXPECT_TRUE(test::ReturnsBeforeThePipeIsOpened(pipe, [&] {
    wxCommandEvent click(wxEVT_BUTTON, SoundPanel::ID_BUTTON_PLAY);
    click.SetEventObject(Find<wxWindow>("ID_BUTTON_PLAY", page));
    page->GetEventHandler()->ProcessEvent(click);
  }));
}

TEST_F(SoundTest, SoundScreenshotOfThePage) {
  // Two rows switched off and one with a file of its own, so the picture shows both values of the
  // switch column and a name beside the defaults.
  wxWindow* page = OpenSounds(kEmptySettings, SettingsXml({{"State", {{"WelcomePopup", "0"}, {"MessageDismiss", "0"}}},
                                                           {"Path", {{"LauncherPopup", "./Sounds/Popup.B.wav"}}}}));
  // Checked first, so that settings which did not load fail here with a plain message and not just
  // as a differing picture.
  ASSERT_EQ(List(page)->GetItemText(3, 1), "Popup.B.wav");
  EXPECT_TRUE(LooksLike(frame_, "sounds"));
}

}  // namespace
}  // namespace testing
}  // namespace Helvar
