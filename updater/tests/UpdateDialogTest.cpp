// The update dialog on a private display, filled by a real check against the
// loopback HTTPS servers: what it shows, Details, links in the notes, Visit,
// and its picture against a stored reference.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "api/network/tests/HttpServers.h"
#include "core/execute/tests/DesktopSandbox.h"
#include "helvar/api/CurlEasy.h"
#include "helvar/api/Hlv1API.h"
#include "platform/window/tests/XSession.h"
#include "updater/UpdateCheck.h"
#include "updater/UpdateDialog.h"
#include "updater/UpdateServer.h"
#include "updater/tests/UpdaterTestSupport.h"

namespace Helvar {
namespace Updater {
namespace test {
namespace {

using Helvar::test::DesktopSandbox;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RunProgram;

::testing::Environment* const sandbox = ::testing::AddGlobalTestEnvironment(new DesktopSandbox);

const std::string OTHER_ID = "0B0E0000-1111-2222-3333-444455556666";

void Pump() {
  hlv::platform::testing::Settle();
  wxTheApp->ProcessPendingEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Dispatches events until `done` holds; false when it does not within 20 s.
bool PumpUntil(const std::function<bool()>& done) { return hlv::platform::testing::PollUntil(done, Pump, 20); }

void ClickAt(const wxPoint& screen) {
  wxUIActionSimulator mouse;
  mouse.MouseMove(screen);
  hlv::platform::testing::Settle();
  mouse.MouseClick();
  hlv::platform::testing::Settle();
}

void Click(wxWindow* control) { ClickAt(control->GetScreenRect().GetPosition() + control->GetSize() / 2); }

template <typename Control>
Control* Find(wxWindow* dialog, const char* name) {
  return dynamic_cast<Control*>(wxWindow::FindWindowByName(name, dialog));
}

// Clicks a little inside the character at `position` of `text`, scrolled
// into view first; false when it never came into view.
bool ClickOnCharacter(wxTextCtrl* text, long position) {
  text->ShowPosition(position);
  wxPoint at;
  if (!PumpUntil([&] {
        at = text->PositionToCoords(position);
        return at != wxDefaultPosition && text->GetClientRect().Contains(at + wxPoint(2, 4));
      }))
    return false;
  ClickAt(text->ClientToScreen(at + wxPoint(2, 4)));
  return true;
}

// Shows `dialog` with its notes.
void ShowTheNotes(UpdateDialog& dialog) {
  dialog.Show();
  ASSERT_TRUE(PumpUntil([&] { return dialog.IsShownOnScreen(); }));
  Click(Find<wxButton>(&dialog, "ID_BUTTON_DETAILS"));
  ASSERT_TRUE(PumpUntil([&] { return dialog.GetNoteControl()->IsShownOnScreen(); }));
}


class UpdateDialogTest : public ::testing::Test {
 protected:
  // Installed once: a loaded module must not be overwritten.
  UpdateDialogTest() { folder_.AddPlugin("good", HLV_FIXTURE_GOOD); }
  void TearDown() override { HttpServers::Stop(); }

  // A check from the program folder against a list with a newer core (when
  // `coreVersion` is newer) and the good fixture and another plug-in.
  UpdateInfo Check(int check, const std::string& coreVersion, const std::string& goodVersion) {
    const std::string query = std::string("version=") + CORE_VERSION + "&locale=en_US";
    const std::string checkPath = std::string(BASE_PATH) + "check.php?";
    const std::string table = folder_.Path() + "/../routes.json";
    WriteRoutes(table,
                {{std::string(BASE_PATH) + "list.php",
                  Body(CoreList(coreVersion, "<plugin id=\"" + std::string(GOOD_ID) + "\" version=\"" + goodVersion +
                                                 "\"/><plugin id=\"" + OTHER_ID + "\" version=\"1.0.0.0\"/>"))},
                 {checkPath + query, Body(Details("Core 0.4", "https://example.invalid/core", "Core notes."))},
                 {checkPath + "id=" + GOOD_ID + "&" + query,
                  Body(Details("Good 1.2.3.5", "https://example.invalid/good", "Good notes."))},
                 {checkPath + "id=" + OTHER_ID + "&" + query,
                  Body(Details("Other 1.0", "https://example.invalid/other", "Other notes."))}});
    if (!started_) HttpServers::Start(table);
    started_ = true;
    Network::cUrlEasy::SetDefaultCAFile(HttpServers::CAFile().c_str());
    const UpdateServer server(HttpServers::Base(HttpServers::SIGNED) + BASE_PATH,
                              std::chrono::steady_clock::now() + std::chrono::seconds(60));
    UpdateInfo info;
    info.checkInstalled = (check >> 1) & 1;
    info.reportNew = (check >> 2) & 1;
    info.current = HlvVerNameCore();
    wxString failure;
    EXPECT_TRUE(CheckForUpdates(info, CORE_VERSION, "en_US", server, folder_.Path(), failure)) << failure;
    return info;
  }

  ProgramFolder folder_;
  bool started_ = false;
};

TEST_F(UpdateDialogTest, FindsAreJoinedAndTheFirstIsShown) {
  const struct {
    int check;
    const char* core;
    const char* good;
    unsigned count;
    wxString title, current, note;
  } table[] = {
      {4, "0.4.0.0", "9.9.9.9", 2, "Core 0.4", HlvVerNameCore(), "Core notes.\n\nOther notes."},
      {2, CORE_VERSION, "1.2.3.5", 1, "Good 1.2.3.5", GOOD_VERSION, "Good notes."},
      {6, CORE_VERSION, "1.2.3.4", 1, "Other 1.0", "<N/A>", "Other notes."},
      {6, CORE_VERSION, "1.2.3.5", 2, "Good 1.2.3.5", GOOD_VERSION, "Good notes.\n\nOther notes."},
  };
  for (const auto& row : table) {
    const UpdateInfo info = Check(row.check, row.core, row.good);
    EXPECT_EQ(info.count, row.count) << "check " << row.check;
    EXPECT_EQ(info.found.update, row.title) << "check " << row.check;
    EXPECT_EQ(info.current, row.current) << "check " << row.check;
    EXPECT_EQ(info.found.note, row.note) << "check " << row.check;

    UpdateDialog dialog(info.found.update, info.found.date, info.current, info.found.note, wxBitmap());
    EXPECT_EQ(dialog.GetTitle(), "New Version Available");
    EXPECT_EQ(Find<wxStaticText>(&dialog, "ID_STATICTEXT_VERSION")->GetLabel(), row.title);
    EXPECT_EQ(Find<wxStaticText>(&dialog, "ID_STATICTEXT_CURRENT")->GetLabel(), "Current Version: " + row.current);
    EXPECT_EQ(Find<wxStaticText>(&dialog, "ID_STATICTEXT_DATE")->GetLabel(), "Update Date: 2026-12-01");
    EXPECT_EQ(dialog.GetNoteControl()->GetValue(), row.note);
    EXPECT_FALSE(dialog.GetNoteControl()->IsShown());
  }
}

TEST_F(UpdateDialogTest, DetailsShowsTheNotesAndASecondClickRestoresTheHeight) {
  UpdateDialog dialog("Core 0.4", "2026-12-01", "Beta", "Line one\nLine two\nLine three", wxBitmap());
  dialog.Show();
  ASSERT_TRUE(PumpUntil([&] { return dialog.IsShownOnScreen(); }));
  const int closed = dialog.GetSize().y;
  wxButton* details = Find<wxButton>(&dialog, "ID_BUTTON_DETAILS");
  Click(details);
  ASSERT_TRUE(PumpUntil([&] { return dialog.GetNoteControl()->IsShown() && dialog.GetSize().y > closed; }))
      << "height " << dialog.GetSize().y << " was " << closed;
  Click(details);
  ASSERT_TRUE(PumpUntil([&] { return !dialog.GetNoteControl()->IsShown() && dialog.GetSize().y == closed; }))
      << "height " << dialog.GetSize().y << " was " << closed;
}

// The dialog is made at the size it shows at: the title's larger font is
// measured before the toolkit has it on the screen, so the dialog neither
// opens cut nor grows a moment after it appeared.
TEST_F(UpdateDialogTest, ShowsAtTheSizeItWasMadeAt) {
  wxString longTitle;
  while (longTitle.length() < 400) longTitle += "ZAQ Utils 0.4.0 ";
  for (const wxString& title : {wxString("Core 0.4"), longTitle}) {
    SCOPED_TRACE(title.Left(20));
    UpdateDialog dialog(title, "2026-12-01", "Beta", "Notes", wxBitmap());
    const wxSize made = dialog.GetSize();
    dialog.Show();
    ASSERT_TRUE(PumpUntil([&] { return dialog.IsShownOnScreen(); }));
    for (int i = 0; i < 5; ++i) hlv::platform::testing::Settle();
    const wxSize shown = dialog.GetSize();
    EXPECT_TRUE(shown == made) << "made at " << made.x << "x" << made.y << ", shown at " << shown.x << "x" << shown.y;
  }
}

TEST_F(UpdateDialogTest, ClickOnALinkOpensOnlyThatLinkAndTheDialogStays) {
  const wxString note = "Read https://example.invalid/first then https://example.invalid/second today.";
  UpdateDialog dialog("Core 0.4", "2026-12-01", "Beta", note, wxBitmap());
  ShowTheNotes(dialog);
  const std::string record = DesktopSandbox::NewRecord();
  ASSERT_TRUE(ClickOnCharacter(dialog.GetNoteControl(), static_cast<long>(note.find("second"))));
  const std::vector<std::string> opened = DesktopSandbox::WaitForRecord(record);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], "https://example.invalid/second");
  EXPECT_TRUE(dialog.IsShown());
}

// A note of a megabyte is given to the control a piece at a time; the link
// after a piece brings the next one, whose links open.
TEST_F(UpdateDialogTest, AHugeNoteComesPieceByPieceAndItsLinksOpen) {
  wxString note;
  for (int i = 0; i < 45000; ++i) note += wxString::Format("http://n.test/%d ", i);
  UpdateDialog dialog("Core 0.4", "2026-12-01", "Beta", note, wxBitmap());
  wxTextCtrl* text = dialog.GetNoteControl();
  const wxString more = "\nShow more of the notes";
  const wxString first = text->GetValue();
  ASSERT_TRUE(first.EndsWith(more)) << first.Right(100);
  const std::size_t piece = first.length() - more.length();
  EXPECT_LE(piece, UpdateDialog::NOTE_PIECE);
  EXPECT_EQ(first.Left(piece), note.Left(piece));

  ShowTheNotes(dialog);
  EXPECT_TRUE(wxGetClientDisplayRect().Contains(dialog.GetScreenRect())) << dialog.GetScreenRect().height;
  ASSERT_TRUE(ClickOnCharacter(text, static_cast<long>(first.length() - 4)));
  ASSERT_TRUE(PumpUntil([&] { return text->GetLastPosition() > static_cast<long>(first.length()); }));
  const wxString second = text->GetValue();
  ASSERT_TRUE(second.EndsWith(more));
  // A piece cut inside a line ends a line in the control (this note has no
  // line break of its own).
  wxString shown = second.Left(second.length() - more.length());
  EXPECT_EQ(shown[piece], '\n');
  shown.Replace("\n", "");
  EXPECT_LE(shown.length(), 2 * UpdateDialog::NOTE_PIECE);
  EXPECT_EQ(shown, note.Left(shown.length()));

  // The first link of the new piece.
  const std::size_t link = second.find("http://", piece);
  const std::string record = DesktopSandbox::NewRecord();
  ASSERT_TRUE(ClickOnCharacter(text, static_cast<long>(link + 9)));
  const std::vector<std::string> opened = DesktopSandbox::WaitForRecord(record);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(wxString(opened[1]), second.substr(link, second.find(' ', link) - link));
}

TEST_F(UpdateDialogTest, VisitEndsTheDialogWithFour) {
  UpdateDialog dialog("Core 0.4", "2026-12-01", "Beta", "Notes", wxBitmap());
  wxButton* visit = Find<wxButton>(&dialog, "ID_BUTTON_VISIT");
  // Clicked once the modal loop runs and the button is on the screen.
  std::function<void()> clickWhenShown = [&] {
    if (visit->IsShownOnScreen())
      Click(visit);
    else
      dialog.CallAfter(clickWhenShown);
  };
  dialog.CallAfter(clickWhenShown);
  EXPECT_EQ(dialog.ShowModal(), UpdateDialog::VISIT);
}

TEST_F(UpdateDialogTest, PictureMatchesTheReference) {
  UpdateDialog dialog("ZAQ Utils 0.4.0", "2026-12-01", "Beta 1 Update 2 x64", "Notes",
                      LoadAppIcon(std::getenv("HLV_PROGRAM_DIR")));
  dialog.Show();
  ASSERT_TRUE(PumpUntil([&] { return dialog.IsShownOnScreen(); }));
  EXPECT_TRUE(hlv::platform::testing::ScreenMatchesReference([&] { return hlv::platform::testing::WindowArea(dialog); },
                                                             "updater/tests/references/update-dialog.png", "10%", 0.01,
                                                             Pump));
}

}  // namespace
}  // namespace test
}  // namespace Updater
}  // namespace Helvar
