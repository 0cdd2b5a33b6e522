// The plug-in information dialog on real widgets: what it shows of a record,
// the modal claim, its layout at both scales, the copied id as xclip reads it
// and the mail link opened in a sandboxed desktop.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <memory>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "core/execute/tests/DesktopSandbox.h"
#include "helvar/PluginManager.h"
#include "helvar/Resources.h"
#include "helvar/dialogs/PluginInfoDialog.h"
#include "platform/window/tests/LayoutCheck.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace {

using test::DesktopSandbox;

::testing::Environment* const sandbox = ::testing::AddGlobalTestEnvironment(new DesktopSandbox);

// The record parses this text and the dialog prints it again, and the tests compare the result
// character by character. It therefore has to be in the printed form, with capitals and hyphens.
const wchar_t* const ID_TEXT = L"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";

// One round of the event loop for tests that wait inside a running dialog. The short sleep leaves
// time to other processes, such as the clipboard reader, between two rounds.
void Pump() {
  hlv::platform::testing::Settle();
  wxTheApp->ProcessPendingEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The condition may itself pump events or call PumpUntil again, as the clipboard test does.
bool PumpUntil(const std::function<bool()>& done) { return hlv::platform::testing::PollUntil(done, Pump, 20); }

// Sends real pointer input, so the control has to be on the screen and uncovered. The target is
// its centre: a control at (100, 200) of size 80 x 30 is clicked at (140, 215). The pause after
// the move lets the control notice the pointer before the button goes down.
void Click(wxWindow* control) {
  wxUIActionSimulator mouse;
  mouse.MouseMove(control->GetScreenRect().GetPosition() + control->GetSize() / 2);
  hlv::platform::testing::Settle();
  mouse.MouseClick();
  hlv::platform::testing::Settle();
}

// A missing file reads as an empty text, just like an empty one, so callers can treat both as
// "nothing yet".
std::string ReadAll(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// A record as a plug-in's information would fill it; four-part versions.
class InfoRecord {
 public:
  // The fourth numbers, 9 and 4, must not appear in the dialog, and the ampersand in the author
  // shows whether labels escape it. The origin is a parameter because it fills the comment box,
  // whose layout one test checks with a longer text.
  explicit InfoRecord(const wchar_t* origin = L"Where it comes from.") {
    PLUGIN_INFO info{};
    info.sdk = {0, 3, 5, 9};
    UidFromString(ID_TEXT, info.id);
    info.version = {1, 2, 3, 4};
    info.name = L"Untranslated Fixture Name";
    info.description = L"What it does.";
    info.origin = origin;
    info.author = L"Ann & Bo";
    info.website = L"https://example.org/fixture";
    info.mail = L"dev@example.org";
    plugin_ = std::make_unique<Plugin>(info, "/tmp/none", "Plugins/fixture/addon64.so", "/tmp/none-config");
  }
  // The reference is valid as long as the record lives, so tests keep the record in a local
  // variable.
  Plugin& plugin() { return *plugin_; }

 private:
  std::unique_ptr<Plugin> plugin_;
};

// Runs the dialog over the record; `inside` runs once it is on the screen,
// with the dialog, and closes it afterwards.
void WhileShown(Plugin& plugin, const std::function<void(wxDialog&)>& inside) {
  // ShowPluginInfo blocks, so the checks are queued beforehand and run in the dialog's own event
  // loop. Capturing the locals by reference works because they outlive that blocking call.
  bool ran = false;
  std::function<void()> step = [&] {
    auto* name = wxWindow::FindWindowByName("ID_STATICTEXT_NAME");
    if (!name || !name->IsShownOnScreen()) {
      // Queues itself again instead of waiting in place, since the loop has to go on running for
      // the dialog to appear.
      wxTheApp->CallAfter(step);
      return;
    }
    auto& dialog = *dynamic_cast<wxDialog*>(wxGetTopLevelParent(name));
    inside(dialog);
    ran = true;
    // Ends the modal loop; without it ShowPluginInfo would not return. A fatal assertion in
    // `inside` leaves just that function, so this line is still reached.
    dialog.Close();
  };
  wxTheApp->CallAfter(step);
  PluginInfoDialog::ShowPluginInfo(nullptr, plugin);
  // Catches a dialog that returned before the checks had run, which would otherwise pass
  // unnoticed.
  EXPECT_TRUE(ran);
}

// GetLabelText undoes the escaping of ampersands, so the result compares with the plain record
// text. The name must belong to a static text of this dialog, as the cast is not checked.
wxString Label(wxDialog& dialog, const char* name) {
  return dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName(name, &dialog))->GetLabelText();
}

TEST(PluginInfo, ShowsTheRecordAndHoldsTheModalReference) {
  InfoRecord record;
  // The reference is a global shared by the tests, so a leftover from an earlier one would make
  // the checks below meaningless.
  ASSERT_EQ(g_modal_reference, nullptr);
  WhileShown(record.plugin(), [](wxDialog& dialog) {
    EXPECT_EQ(dialog.GetTitle(), "Plug-in Information");
    EXPECT_EQ(g_modal_reference, &dialog);
    EXPECT_EQ(Label(dialog, "ID_STATICTEXT_VERSION"), "1.2.3");
    EXPECT_EQ(Label(dialog, "ID_STATICTEXT_HLSVERSION"), "0.3.5");
    // No catalog knows the name: both lines show it as stored.
    EXPECT_EQ(Label(dialog, "ID_STATICTEXT_NAME"), "Untranslated Fixture Name");
    EXPECT_EQ(Label(dialog, "ID_STATICTEXT_ORIGINAL"), "Untranslated Fixture Name");
    EXPECT_EQ(Label(dialog, "ID_STATICTEXT_MODULE"), "Plugins/fixture/addon64.so");
    EXPECT_EQ(Label(dialog, "ID_STATICTEXT_AUTHOR"), "Ann & Bo");
    EXPECT_EQ(Label(dialog, "ID_STATICTEXT_UUID"), wxString(ID_TEXT));
    auto* web = dynamic_cast<wxHyperlinkCtrl*>(wxWindow::FindWindowByName("ID_HYPERLINKCTRL_WEB", &dialog));
    EXPECT_EQ(web->GetURL(), "https://example.org/fixture");
    auto* mail = dynamic_cast<wxHyperlinkCtrl*>(wxWindow::FindWindowByName("ID_HYPERLINKCTRL_MAIL", &dialog));
    EXPECT_EQ(mail->GetLabel(), "dev@example.org");
    EXPECT_EQ(mail->GetURL(), "mailto:dev@example.org");
    const auto box = [&](const char* name) {
      return dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(name, &dialog))->GetValue();
    };
    EXPECT_EQ(box("ID_TEXTCTRL_DESCRIP"), "What it does.");
    EXPECT_EQ(box("ID_TEXTCTRL_COMMENT"), "Where it comes from.");
  });
  // The claim is given up when ShowPluginInfo returns.
  EXPECT_EQ(g_modal_reference, nullptr);
}

// The dialog takes the reference only when it is free: one that is already set stays the same
// while the dialog is shown and after it closes.
TEST(PluginInfo, AnotherModalWindowKeepsItsReference) {
  InfoRecord record;
  wxFrame other(nullptr, wxID_ANY, "other");
  g_modal_reference = &other;
  WhileShown(record.plugin(), [&](wxDialog&) { EXPECT_EQ(g_modal_reference, &other); });
  EXPECT_EQ(g_modal_reference, &other);
  // The frame is destroyed at the end of this test, and the global must not go on pointing at it.
  g_modal_reference = nullptr;
}

// A comment of a few lines, as plug-ins write them, at scale 1 and 2 and on
// scaled desktops.
class PluginInfoLayout : public ::testing::TestWithParam<double> {};

TEST_P(PluginInfoLayout, EveryControlIsInsideAndTheToolkitDoesNotComplain) {
  // kDesktopScale is a marker and not a factor to assign: in that case the scale has to come from
  // the desktop.
  if (GetParam() == hlv::platform::testing::kDesktopScale)
    ASSERT_TRUE(hlv::platform::testing::FollowsTheDesktop(HLV_FACTOR_SCALE));
  else
    HLV_FACTOR_SCALE = GetParam();
  InfoRecord record(L"Pictures on the desktop, made by the developers of the fixture, with a comment as long as a plug-in "
                    L"may write: a few lines in the box.");
  // Starts before the dialog is created, so that complaints from its first layout are caught too.
  hlv::platform::testing::StderrCapture errors;
  WhileShown(record.plugin(), [](wxDialog& dialog) {
    for (int i = 0; i < 3; ++i) hlv::platform::testing::Settle();
    EXPECT_TRUE(hlv::platform::testing::ChildrenInsideParents(&dialog));
    EXPECT_TRUE(hlv::platform::testing::TextFitsItsControls(&dialog));
    // Every line of the comment shows without scrolling: its last character
    // is inside the box.
    auto* comment = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL_COMMENT", &dialog));
    // The point is the upper edge of the last character inside the box. With a character height of
    // 16, a single line stays near 0 and fails the first check, which wants at least 8; a fourth
    // line starting at 48 needs a client height of 64 for the second.
    const wxPoint end = comment->PositionToCoords(comment->GetLastPosition());
    EXPECT_GE(end.y, comment->GetCharHeight() / 2) << "the comment takes more than one line";
    EXPECT_LE(end.y + comment->GetCharHeight(), comment->GetClientSize().y) << "the last line is cut";
  });
  // Evaluated after the dialog has closed, so messages from closing it count as well.
  EXPECT_TRUE(hlv::platform::testing::NoToolkitComplaints(errors.Text()));
}

INSTANTIATE_TEST_SUITE_P(Scales, PluginInfoLayout, ::testing::Values(1.0, 2.0, hlv::platform::testing::kDesktopScale),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return hlv::platform::testing::ScaleCaseName(info.param);
                         });

TEST(PluginInfoClipboard, CopyPutsTheIdOnTheClipboard) {
  InfoRecord record;
  const std::string read = hlv::platform::testing::TestOutputPath("plugin-info-clipboard.txt");
  WhileShown(record.plugin(), [&](wxDialog& dialog) {
    wxWindow* copy = wxWindow::FindWindowByName("ID_BUTTON_COPY", &dialog);
    // The reader runs beside the loop that answers it; a click the toolkit
    // missed is repeated.
    std::string text;
    EXPECT_TRUE(PumpUntil([&] {
      // Removes the result of the previous attempt, which would otherwise end the wait below at
      // once.
      std::remove(read.c_str());
      Click(copy);
      // This process owns the clipboard and must keep handling events to answer xclip, so the
      // command runs in the background. Writing to ".part" and renaming makes the file appear
      // under its final name only when xclip is done.
      const std::string command = "(xclip -o -selection clipboard > '" + read + ".part' 2>/dev/null; mv '" +
                                  read + ".part' '" + read + "') &";
      // The status tells whether the shell could start the command, not whether xclip succeeded.
      // If xclip fails, the file is empty and the whole attempt is repeated.
      if (std::system(command.c_str()) != 0) return false;
      PumpUntil([&] { return std::ifstream(read).good(); });
      text = ReadAll(read);
      return !text.empty();
    })) << "xclip read nothing";
    EXPECT_EQ(text, wxString(ID_TEXT).utf8_string());
  });
}

TEST(PluginInfo, MailLinkOpensTheMailAddressInTheDesktop) {
  InfoRecord record;
  WhileShown(record.plugin(), [&](wxDialog& dialog) {
    wxWindow* mail = wxWindow::FindWindowByName("ID_HYPERLINKCTRL_MAIL", &dialog);
    std::vector<std::string> opened;
    EXPECT_TRUE(PumpUntil([&] {
      // A new record for each attempt keeps a late answer to an earlier click apart from this one.
      const std::string path = DesktopSandbox::NewRecord();
      Click(mail);
      opened = DesktopSandbox::WaitForRecord(path, std::chrono::seconds(3));
      return !opened.empty();
    }));
    // Has to be fatal, because the next line reads the second entry. It returns from the lambda
    // alone, and WhileShown still closes the dialog.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "mailto:dev@example.org");
  });
}

TEST(PluginInfoScreenshot, MatchesTheReference) {
  InfoRecord record;
  WhileShown(record.plugin(), [](wxDialog& dialog) {
    // Pump is handed over so that the dialog can go on painting during the comparison.
    EXPECT_TRUE(hlv::platform::testing::ScreenMatchesReference(
        [&] { return hlv::platform::testing::WindowArea(dialog); },
        "dialogs/plugininfo/tests/references/plugin-info.png", "10%", 0.01, Pump));
  });
}

}  // namespace
}  // namespace Helvar
