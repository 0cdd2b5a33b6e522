// The frame: the page it opens on, page switches, Save, Cancel, the close
// box and Reset, on real widgets driven by clicks and keys.
#include <wx/checkbox.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "core/log/tests/StdoutCapture.h"
#include "dialogs/preferences/tests/PrefsFixture.h"
#include "helvar/Resources.h"
#include "platform/files/SafeWrite.h"
#include "platform/process/tests/RunProgram.h"
#include "platform/window/tests/DialogAnswer.h"

namespace Helvar {
namespace testing {
namespace {

using hlv::platform::testing::DialogAnswer;
using hlv::testing::RunProgram;

// One stored property is enough to tell a file left alone from one that was rewritten or cleared.
const std::string kSound =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n  <config catalog=\"Sound\">\n"
    "    <property key=\"Enable\" value=\"1\"/>\n  </config>\n</configuration>\n";
// The catalog name State is what the Reset test later searches for in the raw text of the file.
const std::string kPlugins =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n  <config catalog=\"State\">\n"
    "    <property key=\"00000000-0000-0000-0000-000000000001\" value=\"1\"/>\n  </config>\n</configuration>\n";

// Adds to the shared fixture a seeded start, a fingerprint of the three settings files and a
// search through the recorded shell calls.
class FrameTest : public PrefsTest {
 protected:
  // PressTimeout is the only entry in the seeded core.xml, so anything else found there later was
  // written by the program.
  void StartSeeded() {
    StartCore({{"core.xml", SettingsXml({{"General", {{"PressTimeout", "3"}}}})}, {"sound.xml", kSound}, {"plugin.xml", kPlugins}});
  }
  // Comparing two of these maps shows a change of even one byte in any of the three files, and a
  // failure prints which one differs.
  std::map<std::string, std::string> Hashes() {
    std::map<std::string, std::string> hashes;
    for (const char* file : {"core.xml", "sound.xml", "plugin.xml"}) hashes[file] = Sha256(Configs() + "/" + file);
    return hashes;
  }
  // Matches the whole recorded call, style number included, so a box of another style does not
  // count. Calls stay recorded until cleared, so a test that waits for the same style twice must
  // clear them in between.
  bool BoxAsked(std::int32_t style) const {
    return std::find(shell_.calls.begin(), shell_.calls.end(), "CreateMessageBox " + std::to_string(style)) !=
           shell_.calls.end();
  }
};

TEST_F(FrameTest, FrameOpensOnTheAskedPageAndHoldsTheModalReference) {
  StartCore();
  // The numbers 6 and -1 lie outside the pages and must fall back to General.
  const struct {
    int panel;
    const char* page;
  } rows[] = {{0, "General Settings"}, {1, "Appearance Settings"}, {5, "About ZAQ Utils"},
              {6, "General Settings"}, {-1, "General Settings"}, {3, "Sound Settings"},
              {4, "Plug-in Settings"}};
  for (const auto& row : rows) {
    PreferenceFrame* frame = Open(row.panel);
    EXPECT_EQ(ShownPage(frame), row.page) << "opened on " << row.panel;
    EXPECT_EQ(g_modal_reference, frame) << "opened on " << row.panel;
    EXPECT_GE(frame->GetMinSize().x, 580);
    EXPECT_GE(frame->GetMinSize().y, 440);
    const wxSize page = ShownPanel(frame)->GetMinSize();
    const wxSize shown = ShownPanel(frame)->GetSize();
    EXPECT_TRUE(shown.x >= page.x && shown.y >= page.y) << "the whole page fits: " << shown.x << "x" << shown.y
                                                        << " for " << page.x << "x" << page.y << " opened on " << row.panel;
    frame->Destroy();
    // Destroy defers the deletion, so the loop has to turn before the modal reference can be seen
    // to be null and the next frame opened.
    Pump([] { return wxTopLevelWindows.empty(); });
    EXPECT_EQ(g_modal_reference, nullptr) << "opened on " << row.panel;
  }
  // Made by its class name, with both defaults.
  auto* made = dynamic_cast<PreferenceFrame*>(wxCreateDynamicObject("PreferenceFrame"));
  // The checks below use the pointer, so a failed cast has to end the test here.
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetParent(), nullptr);
  EXPECT_EQ(ShownPage(made), "General Settings");
}

TEST_F(FrameTest, FrameMinimumSizeFollowsTheScale) {
  StartCore();
  const double scale = HLV_FACTOR_SCALE;
  HLV_FACTOR_SCALE = 2;
  auto* frame = new PreferenceFrame(nullptr, PREF_PANEL::GENERAL);
  // The scale is global and matters here only while the frame is built. It is put back before the
  // first check, so a failure cannot leave it at 2 for later tests.
  HLV_FACTOR_SCALE = scale;
  // The least size at scale 1 is 580 by 440, so scale 2 gives 1160 by 880.
  EXPECT_EQ(frame->GetMinSize(), wxSize(1160, 880));
  // Once the window manager's border is known it comes on top: the least
  // size stays the client area's, and the frame opens at it.
  frame->Show(true);
  ASSERT_TRUE(Pump([&] { return frame->IsShownOnScreen(); }));
  // Gives the window manager time to report its border, which the client size below depends on.
  Pump([] { return false; }, 0.3);
  EXPECT_EQ(frame->GetMinClientSize(), wxSize(1160, 880));
  EXPECT_EQ(frame->GetClientSize(), wxSize(1160, 880));
}

TEST_F(FrameTest, FrameSwitchingPagesKeepsTheEditsAndLoadsOnce) {
  StartCore();
  PreferenceFrame* frame = Open(0);
  wxWindow* general = ShownPanel(frame);
  auto* lock = Find<wxCheckBox>("ID_CHECKBOX_LOCK_LAUNCHER", general);
  ASSERT_NE(lock, nullptr);
  // The edit is made before any switch and is not saved, so it lives in the widget alone.
  ASSERT_TRUE(ClickUntil(lock, [&] { return lock->GetValue(); }));
  wxToolBar* selectors = Selectors(frame);
  ASSERT_TRUE(ClickToolUntil(selectors, ToolId(selectors, "Appearance"),
                             [&] { return ShownPage(frame) == "Appearance Settings"; }));
  ASSERT_TRUE(ClickToolUntil(selectors, ToolId(selectors, "General"),
                             [&] { return ShownPage(frame) == "General Settings"; }));
  // Compares the window pointers: a page rebuilt with the same contents would not pass.
  EXPECT_EQ(ShownPanel(frame), general) << "the same page, not a new one";
  EXPECT_TRUE(lock->GetValue()) << "the edit survived the switch";
  int generalPages = 0;
  // Hidden pages stay children of the base panel, so a second General page would be counted even
  // when it is not shown.
  for (wxWindow* child : Find<wxWindow>("ID_PANEL_BASE", frame)->GetChildren()) {
    wxWindow* title = wxWindow::FindWindowByName("ID_STATICTEXT_TITLE", child);
    if (title && title->GetLabel() == "General Settings") ++generalPages;
  }
  EXPECT_EQ(generalPages, 1) << "built and loaded once";
}

TEST_F(FrameTest, SaveWithGeneralAloneRewritesOnlyCoreXml) {
  StartSeeded();
  const auto before = Hashes();
  PreferenceFrame* frame = Open(0);
  ASSERT_TRUE(ClickToolUntil(Commands(frame), ToolId(Commands(frame), "Save"), [] { return !FrameOpen(); }));
  const auto after = Hashes();
  // The file changes although nothing was edited, because Save writes the settings of the open
  // page in full: HotkeyChar appears with S, while the seeded PressTimeout stays 3.
  EXPECT_NE(after.at("core.xml"), before.at("core.xml"));
  EXPECT_EQ(after.at("sound.xml"), before.at("sound.xml"));
  EXPECT_EQ(after.at("plugin.xml"), before.at("plugin.xml"));
  EXPECT_EQ(Stored(Configs() + "/core.xml", "General", "PressTimeout"), "3");
  EXPECT_EQ(Stored(Configs() + "/core.xml", "Hotkey", "HotkeyChar"), "S");
  EXPECT_EQ(Stored(Configs() + "/core.xml", "Appearance", "LaunchMode"), "<missing>") << "page never opened";
}

// core.xml cut short by another editor's crash: the program runs on
// defaults, and Save keeps the user's bytes beside the file it writes.
TEST_F(FrameTest, SaveOverACutCoreXmlKeepsItBeside) {
  std::string cut = SettingsXml({{"General", {{"SystemStartDelay", "7"}, {"Magnification", "2"}}},
                                 {"Hotkey", {{"ExcludeProcess", "<value>game.exe</value>"}}}});
  // Cuts from the last closing tag to the end, so the root element stays open and the file no
  // longer parses.
  cut.erase(cut.rfind("</configuration>"));
  StartCore({{"core.xml", cut}, {"sound.xml", kSound}, {"plugin.xml", kPlugins}});
  PreferenceFrame* frame = Open(0);
  ASSERT_TRUE(ClickToolUntil(Commands(frame), ToolId(Commands(frame), "Save"), [] { return !FrameOpen(); }));
  std::vector<std::string> kept;
  // Searching backwards from position 0 can match only at the start of the name, so this is a
  // prefix test. What follows the prefix is left open.
  for (const auto& entry : std::filesystem::directory_iterator(Configs()))
    if (entry.path().filename().string().rfind("core.xml.broken-", 0) == 0) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  // The kept copy must equal the cut text byte for byte, not a repaired form of it.
  EXPECT_EQ(ReadFile(kept[0]), cut);
  // The new file must be well-formed, which the seeded one was not.
  EXPECT_EQ(RunProgram({"xmllint", "--noout", Configs() + "/core.xml"}), 0);
  EXPECT_EQ(Stored(Configs() + "/core.xml", "Hotkey", "HotkeyChar"), "S") << "the defaults were saved";
}

TEST_F(FrameTest, CancelAndTheCloseBoxChangeNothing) {
  StartSeeded();
  const auto before = Hashes();
  // Both ways out run over the same core and the same files, so a change leaked by Cancel would
  // also show in the second round.
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    PreferenceFrame* frame = Open(0);
    auto* verbose = Find<wxCheckBox>("ID_CHECKBOX_VERBOSE", ShownPanel(frame));
    ASSERT_TRUE(ClickUntil(verbose, [&] { return verbose->GetValue(); }));
    if (closeBox) {
      // The window manager's close request, as its close box sends it.
      for (int attempt = 0; attempt < 5 && FrameOpen(); ++attempt) {
        // The title is matched from start to end so that no other window is closed, and the sync
        // option waits until the frame is active before the keys are sent.
        RunProgram({"xdotool", "search", "--onlyvisible", "--name", "^Preferences - ZAQ Utils$", "windowactivate",
                    "--sync", "key", "alt+F4"});
        Pump([] { return !FrameOpen(); }, 3);
      }
      EXPECT_FALSE(FrameOpen());
    } else {
      ASSERT_TRUE(ClickToolUntil(Commands(frame), ToolId(Commands(frame), "Cancel"), [] { return !FrameOpen(); }));
    }
    EXPECT_EQ(Hashes(), before);
    // Verbose was ticked in the page; this file in the program folder would show that the tick
    // took effect without Save.
    EXPECT_FALSE(Exists(Program() + "/VERBOSE_MODE"));
    EXPECT_EQ(g_modal_reference, nullptr);
  }
}

TEST_F(FrameTest, ResetAsksEscapeKeepsEverythingReturnClearsTheFiles) {
  StartSeeded();
  const auto before = Hashes();
  PreferenceFrame* frame = Open(0);
  constexpr std::int32_t question = wxYES_NO | wxICON_QUESTION | wxSTAY_ON_TOP;
  // 2 and 8 for Yes and No, 1024 for the question icon and 32768 for staying on top add up to
  // 33802, the number BoxAsked looks for in the recorded call.
  ASSERT_EQ(question, 33802);
  {
    // Stands ready before the click that brings up the box, and lasts only for this question, so
    // the second one can get another key.
    DialogAnswer answer("Reset", "Escape");
    ASSERT_TRUE(ClickToolUntil(Commands(frame), ToolId(Commands(frame), "Reset"), [&] { return BoxAsked(question); }));
  }
  // A frame that closed wrongly might do so a little later, so events are handled for a while
  // before it is checked.
  Pump([] { return false; }, 0.5);
  EXPECT_TRUE(FrameOpen()) << "No keeps the frame";
  EXPECT_EQ(Hashes(), before);

  shell_.calls.clear();
  {
    DialogAnswer answer("Reset", "Return");
    ASSERT_TRUE(ClickToolUntil(Commands(frame), ToolId(Commands(frame), "Reset"), [] { return !FrameOpen(); }));
  }
  // Each seeded entry has to be gone: the two properties by lookup, the plug-in catalog by its
  // name in the text.
  EXPECT_EQ(Stored(Configs() + "/core.xml", "General", "PressTimeout"), "<missing>");
  EXPECT_EQ(Stored(Configs() + "/sound.xml", "Sound", "Enable"), "<missing>");
  EXPECT_EQ(ReadFile(Configs() + "/plugin.xml").find("State"), std::string::npos);
}

TEST_F(FrameTest, SaveOnAFullDiskKeepsTheFileAndTheFrameAndSaysWhich) {
  StartSeeded();
  const std::string before = ReadFile(Configs() + "/core.xml");
  PreferenceFrame* frame = Open(0);
  // 4 for OK, 512 for the error icon and 32768 for staying on top make 33284, so the question box
  // of Reset cannot be mistaken for this one.
  constexpr std::int32_t error = wxOK | wxICON_ERROR | wxSTAY_ON_TOP;
  wxToolBar* commands = Commands(frame);
  const int save = ToolId(commands, "Save");
  bool reported = false;
  // The result is carried out in a variable and asserted afterwards, since a fatal assertion
  // inside the lambda would leave only the lambda. By then the disk is no longer full for the
  // reads below.
  OnAFullDisk([&] { reported = ClickToolUntil(commands, save, [&] { return BoxAsked(error); }); });
  ASSERT_TRUE(reported);
  EXPECT_TRUE(FrameOpen());
  EXPECT_EQ(ReadFile(Configs() + "/core.xml"), before);
  ASSERT_FALSE(shell_.boxTexts.empty());
  // The box must give the file name in quotes; the last text recorded is the one that counts.
  EXPECT_NE(shell_.boxTexts.back().find(L"\"core.xml\""), std::wstring::npos);
}

// Configs that the user may not write in, or a full disk: Save names the
// files with their folder and the system's reason in the box, and logs each
// file; the frame stays with the edits.
TEST_F(FrameTest, SaveThatFailsSaysWhereAndWhyInTheBoxAndTheLog) {
  StartSeeded();
  const auto before = Hashes();
  PreferenceFrame* frame = Open(0);
  wxToolBar* selectors = Selectors(frame);
  // Opened, so that all three files are saved.
  for (const auto& [tool, title] : {std::pair{"Sounds", "Sound Settings"}, std::pair{"Plug-ins", "Plug-in Settings"}})
    ASSERT_TRUE(ClickToolUntil(selectors, ToolId(selectors, tool), [&] { return ShownPage(frame) == title; })) << tool;
  constexpr std::int32_t error = wxOK | wxICON_ERROR | wxSTAY_ON_TOP;
  const struct {
    int error;
    const char* reason;
  } rows[] = {{EACCES, "Permission denied"}, {ENOSPC, "No space left on device"}};
  for (const auto& row : rows) {
    // Without this the error box of the first round would still be recorded, and the second round
    // would take it for its own before Save had failed.
    shell_.calls.clear();
    shell_.boxTexts.clear();
    // Every write fails with the error of this row, whatever the path. The hook refers to the row,
    // so it is taken out again before the round ends.
    hlv::platform::SetWriteFailureHookForTest([&row](const std::string&) { return row.error; });
    std::string log;
    {
      StdoutCapture capture;
      // Not a fatal check: leaving the test here would skip the line that removes the hook, and
      // later tests would fail to write.
      EXPECT_TRUE(ClickToolUntil(Commands(frame), ToolId(Commands(frame), "Save"), [&] { return BoxAsked(error); }))
          << row.reason;
      log = capture.Text();
    }
    hlv::platform::SetWriteFailureHookForTest(nullptr);
    EXPECT_TRUE(FrameOpen()) << row.reason;
    EXPECT_EQ(Hashes(), before) << row.reason;
    ASSERT_FALSE(shell_.boxTexts.empty()) << row.reason;
    // The box names all three files once, in this order, with one folder and one reason. For
    // EACCES the sentence ends in "Permission denied. Your changes are still here."
    EXPECT_EQ(shell_.boxTexts.back(),
              wxString::Format(L"The settings could not be written to \"core.xml\", \"sound.xml\", \"plugin.xml\" in "
                               L"\"%s\": %s. Your changes are still here.",
                               wxString::FromUTF8(Configs()), row.reason)
                  .ToStdWstring());
    // The log has a line of its own for each file with its full path, unlike the single box.
    for (const char* file : {"core.xml", "sound.xml", "plugin.xml"})
      EXPECT_NE(log.find("Settings file \"" + Configs() + "/" + file + "\" is not saved: " + row.reason + ".\n"),
                std::string::npos)
          << file << ", " << row.reason << ":\n" << log;
  }
}

}  // namespace
}  // namespace testing
}  // namespace Helvar
