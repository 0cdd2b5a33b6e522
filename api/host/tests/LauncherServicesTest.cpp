// The services that reach the launcher, its boxes and the toolkit's
// dialogs, on a private display (dialogs are answered with xdotool).
#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "api/host/tests/FakeSeams.h"
#include "api/itemformat/tests/XmlFixture.h"
#include "helvar/Core.h"
#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "helvar/api/HostServices.h"
#include "helvar/ui/UIManager.h"
#include "helvar/ui/Window.h"
#include "platform/window/tests/DialogAnswer.h"
#include "shell/desktop/Launcher.h"
#include "ui/manager/tests/RecordingShell.h"

namespace Helvar {
namespace {

using hlv::testing::Parse;
using hlv::testing::Serialise;

// Samples g_modal_reference while a modal loop runs.
struct ModalProbe : wxTimer {
  // Keeps the last non-null value, so it can still be read once the modal loop has ended and
  // g_modal_reference is null again.
  wxWindow* seen = nullptr;
  void Notify() override {
    if (g_modal_reference) seen = g_modal_reference;
  }
};

// Plays the launcher: counts the requests to close and can veto them. The handler does not destroy
// the frame, so it survives an accepted close and can be asked again.
class CloseRecorder : public wxFrame {
 public:
  CloseRecorder() : wxFrame(nullptr, wxID_ANY, "launcher") {
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
      ++closes;
      if (veto) event.Veto();
    });
  }
  int closes = 0;
  bool veto = false;
};

// Gives each test a running UI manager with recorded shell steps, and fakes for both seams. The
// shell steps are set before the manager starts and removed after its cleanup. The fakes are
// members, so they stay in place through TearDown.
class HostServicesGui : public ::testing::Test {
 protected:
  void SetUp() override {
    UIManager::SetShellSteps(&shell_);
    ASSERT_TRUE(UIManager::Initial());
  }
  void TearDown() override {
    UIManager::Cleanup();
    UIManager::SetShellSteps(nullptr);
    // A top-level window is ended with Destroy, not delete, so that wxWidgets can finish its
    // pending events first.
    if (frame_) frame_->Destroy();
  }
  // Until this is called the services find no launcher. Call it once per test, since TearDown
  // destroys only the frame made last.
  CloseRecorder& Launcher() {
    frame_ = new CloseRecorder();
    launcher_.window = frame_;
    return *frame_;
  }

  UI::RecordingShell shell_;
  FakeLauncher launcher_;
  FakeDialogs dialogs_;
  CloseRecorder* frame_ = nullptr;
};

TEST_F(HostServicesGui, ShutdownRefusedWhileAModalBoxRuns) {
  EXPECT_EQ(PrivateShutdownHelvar(), E_FAIL) << "no launcher";
  CloseRecorder& launcher = Launcher();
  wxDialog box(nullptr, wxID_ANY, "Busy box");
  // Starts with a value that PrivateShutdownHelvar does not return, so a callback that never ran
  // would show up in the check below.
  HLVRESULT during = E_NOTIMPL;
  box.Bind(wxEVT_INIT_DIALOG, [&](wxInitDialogEvent& event) {
    event.Skip();
    // Put off until the event loop runs: the shutdown is then asked for while the box is really
    // modal, and EndModal has a loop to end.
    box.CallAfter([&] {
      during = PrivateShutdownHelvar();
      box.EndModal(wxID_OK);
    });
  });
  {
    ModalProbe probe;
    g_modal_reference = &box;  // as every dialog of the program claims it
    box.ShowModal();
    g_modal_reference = nullptr;
  }
  EXPECT_EQ(during, S_FALSE);
  EXPECT_EQ(launcher.closes, 0) << "the program runs on";
  launcher.veto = true;
  EXPECT_EQ(PrivateShutdownHelvar(), S_FALSE) << "the launcher vetoed";
  launcher.veto = false;
  EXPECT_EQ(PrivateShutdownHelvar(), S_OK);
  // The vetoed and the accepted request make two; the one refused under the box never reached the
  // frame.
  EXPECT_EQ(launcher.closes, 2);
}

// Only counts references and never deletes itself, so it can live on the stack. It must outlast
// its timers.
struct Handler final : IEventHandler {
  HLVRESULT QueryInterface(const UID&, void**) override { return E_NOINTERFACE; }
  std::uint32_t AddRef() override { return ++refs; }
  std::uint32_t Release() override { return --refs; }
  HLVRESULT HandleEvent(Event&) override { return 0; }
  std::uint32_t refs = 1;
};

TEST_F(HostServicesGui, TimersAndKillingFromAnyInterval) {
  Handler handler;
  EXPECT_EQ(PrivateSetTimer(10, nullptr), E_INVALIDARG);
  EXPECT_EQ(PrivateSetTimer(-1, &handler), E_INVALIDARG);
  EXPECT_EQ(PrivateKillTimer(-2, &handler), E_INVALIDARG);
  // Zero is not negative, so it passes the service's own check and the manager turns it down.
  EXPECT_EQ(PrivateSetTimer(0, &handler), E_FAIL) << "below 1 ms";
  ASSERT_EQ(PrivateSetTimer(40, &handler), S_OK);
  ASSERT_EQ(PrivateSetTimer(70, &handler), S_OK);
  EXPECT_EQ(PrivateKillTimer(-1, &handler), S_OK);
  // Killing by interval succeeds only where the handler is still registered. One success and one
  // failure therefore prove that a single timer had been left, whichever it was, and also remove
  // that one.
  const bool on40 = PrivateKillTimer(40, &handler) == S_OK;
  const bool on70 = PrivateKillTimer(70, &handler) == S_OK;
  EXPECT_NE(on40, on70) << "interval -1 took the handler off exactly one timer";
  EXPECT_EQ(PrivateKillTimer(-1, &handler), E_FAIL);
  // Ends the manager in mid-test to reach the branch without one. It is started again below for
  // the fixture's TearDown.
  UIManager::Cleanup();
  EXPECT_EQ(PrivateSetTimer(40, &handler), E_FAIL) << "no UI manager";
  ASSERT_TRUE(UIManager::Initial());
}

TEST_F(HostServicesGui, AboutBoxHoldsTheLauncherAsModalWindow) {
  // The host name becomes part of the box's title, "About ZAQ Utils", by which the answer below
  // finds it.
  Core::SetHostInfo(L"ZAQ Utils", L"Beta 1 Update 2 x64", L"0.3.2.27900", VERSION{0, 3, 2, 27900});
  CloseRecorder& launcher = Launcher();
  ModalProbe probe;
  // Started beforehand because PrivateShowAbout blocks until the box is closed; the 20 ms ticks
  // arrive inside its modal loop.
  probe.Start(20);
  {
    hlv::platform::testing::DialogAnswer answer("About ZAQ Utils", "Escape");
    EXPECT_TRUE(PrivateShowAbout());
  }
  probe.Stop();
  // The claimed window is the launcher, not the about box itself, and the claim is gone once the
  // call returns.
  EXPECT_EQ(probe.seen, &launcher);
  EXPECT_EQ(g_modal_reference, nullptr);
}

TEST_F(HostServicesGui, PreferencesHideTheLauncherFirst) {
  EXPECT_FALSE(PrivateShowPreference(PREF_PANEL::SOUND)) << "no launcher";
  CloseRecorder& launcher = Launcher();
  EXPECT_TRUE(PrivateShowPreference(PREF_PANEL::SOUND));
  // A single false: the launcher was hidden, and the service did not show it again.
  EXPECT_EQ(launcher_.shows, std::vector<bool>{false});
  EXPECT_EQ(dialogs_.calls, std::vector<std::string>{"ShowPreference 3"});
  EXPECT_EQ(dialogs_.parents[0], &launcher);
}

// The dialog seam only passes the icon set's description on.
const IconShopConfig& Config() {
  // A zeroed, aligned block is enough because the fake dialog ignores the reference. Code that
  // reads the fields cannot be tested with it.
  alignas(16) static const char storage[64] = {};
  return *reinterpret_cast<const IconShopConfig*>(storage);
}

// `rewritten` is both the result expected from the service and whether the item's XML changes.
struct DissolveRow {
  const char* what;
  const char* key;  // the answer to "Dissolve"
  bool rewritten;
};

TEST_F(HostServicesGui, ItemSettingsAskBeforeDroppingASubMenu) {
  const char* before = "<item><name>Work</name><type>1</type><menu><item><name>x</name></item></menu></item>";
  const DissolveRow rows[] = {{"confirmed", "Return", true}, {"declined", "Escape", false}};
  for (const DissolveRow& row : rows) {
    SCOPED_TRACE(row.what);
    // Parsed anew for each row, because the confirmed row rewrites the node.
    std::unique_ptr<wxXmlNode> item = Parse(before);
    // Begins with the item's own settings so that the name stays "Work"; only the type and the
    // action differ. Going from type 1 to 0 is what brings up the question.
    dialogs_.edited = ReadItemSettings(*item, "");
    dialogs_.edited.type = 0;
    dialogs_.edited.actionType = 5;
    dialogs_.edited.actionCommand = "ls";
    {
      // Set up before the call, which does not return until the question has been answered.
      hlv::platform::testing::DialogAnswer answer("Dissolve", row.key);
      EXPECT_EQ(PrivateIconSettingDialog(nullptr, Config(), "", *item), row.rewritten);
    }
    // After "Return" the menu element is gone and an action element holds type 5 and the command.
    // After "Escape" the XML equals the text it was parsed from.
    EXPECT_EQ(Serialise(item.get()),
              row.rewritten ? "<item><name>Work</name><type>0</type><action><type>5</type>"
                              "<command><![CDATA[ls]]></command></action></item>"
                            : before);
  }
}

TEST_F(HostServicesGui, ItemSettingsCancelAndRefusals) {
  const char* before = "<item><name>A</name><icon><normal>a.png</normal></icon></item>";
  std::unique_ptr<wxXmlNode> item = Parse(before);
  dialogs_.ok = false;
  EXPECT_FALSE(PrivateIconSettingDialog(nullptr, Config(), "", *item));
  // The settings are read from the node before the dialog opens, so even a cancelled dialog has
  // seen "a.png".
  EXPECT_EQ(dialogs_.seen.normal, "a.png");
  EXPECT_EQ(Serialise(item.get()), before);
  dialogs_.ok = true;
  // Emptied so that the check for no calls covers only the two refusals that follow.
  dialogs_.calls.clear();
  // The spaces keep this from being an element name, so the namespace is refused before a dialog
  // opens. The next case is refused because its node is not an item.
  EXPECT_FALSE(PrivateIconSettingDialog(nullptr, Config(), "not a name", *item));
  std::unique_ptr<wxXmlNode> menu = Parse("<menu/>");
  EXPECT_FALSE(PrivateIconSettingDialog(nullptr, Config(), "", *menu));
  EXPECT_TRUE(dialogs_.calls.empty()) << "nothing shown for a refused call";
  // An action item needs no question.
  dialogs_.edited = ReadItemSettings(*item, "");
  dialogs_.edited.name = "B";
  EXPECT_TRUE(PrivateIconSettingDialog(nullptr, Config(), "", *item));
  // Writing also puts in what the source did not have: empty hover and press elements and the
  // type.
  EXPECT_EQ(Serialise(item.get()), "<item><name>B</name><icon><normal>a.png</normal><hover></hover><press></press>"
                                    "</icon><type>0</type></item>");
}

// Without a fake in its place, the launcher services reach the desktop
// shell's own launcher.
TEST(HostServicesShellLauncher, DisplaySpaceAndTheRootWindowReachTheShellsLauncher) {
  // The program's UI manager frees destroyed windows when the toolkit is idle.
  wxTheApp->Bind(wxEVT_IDLE, &UI::Window::HandleIdle);
  // Neither the root window nor the space request creates a launcher; they answer null and E_FAIL.
  EXPECT_EQ(PrivateGetRootWindow(), nullptr) << "no launcher yet";
  EXPECT_EQ(PrivateRequestLauncherSpace(UI::Rect{0, 0, 10, 10}), E_FAIL);

  ASSERT_TRUE(UI::Launcher::Initial());
  UI::Launcher* launcher = UI::Launcher::GetInstance();
  EXPECT_EQ(PrivateGetRootWindow(), launcher->GetRootWindow());
  ASSERT_NE(PrivateGetRootWindow(), nullptr);
  // Now a launcher exists but is not shown, which is a second way to get E_FAIL. Showing it lets
  // the next request succeed.
  EXPECT_EQ(PrivateRequestLauncherSpace(UI::Rect{0, 0, 10, 10}), E_FAIL) << "hidden";
  launcher->Show(true);
  EXPECT_EQ(PrivateRequestLauncherSpace(UI::Rect{100, 0, 10, 10}), S_OK);

  UI::Launcher::Cleanup();
  // Destroyed windows are freed from the idle handler, so idle rounds are run by hand while it is
  // still bound.
  for (int round = 0; round < 5; ++round) wxTheApp->ProcessIdle();
  wxTheApp->Unbind(wxEVT_IDLE, &UI::Window::HandleIdle);
  EXPECT_EQ(PrivateGetRootWindow(), nullptr);
}

}  // namespace
}  // namespace Helvar
