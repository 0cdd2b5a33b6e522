#include "launcher/app/LauncherApp.h"

#include <wx/cmdline.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "helvar/Core.h"
#include "helvar/DesktopShell.h"
#include "helvar/Event.h"
#include "helvar/EventManager.h"
#include "helvar/HotkeyManager.h"
#include "helvar/Log.h"
#include "helvar/ObjectManager.h"
#include "helvar/Resources.h"
#include "helvar/StartupAnimation.h"
#include "helvar/dialogs/PreferenceFrame.h"
#include "helvar/ui/ModalLoops.h"
#include "helvar/ui/PicturesAhead.h"
#include "helvar/ui/UIManager.h"
#include "launcher/theme/Theme.h"
#include "launcher/theme/ThemeImages.h"
#include "platform/Names.h"
#include "platform/display/GlVisualProbe.h"
#include "platform/instance/QuitSignals.h"
#include "platform/window/ToolkitScale.h"

namespace zaq {

using Helvar::Core;
using Helvar::Log;

namespace {

void Message(Helvar::LOG::LEVEL level, const wchar_t* text) {
  Log::GetInstance().Message(level, Log::TAG_CORE, L"%s", text);
}

// Shows the launcher as its queued show request does: nothing while a modal
// window is up. True (the second start may end quietly) while a launcher
// exists. The second start cannot write into this program's log (a verbose
// log is this program's, truncated at its start), so the warning is in both.
bool ShowRunningLauncher() {
  if (!Helvar::GetLauncherWindow()) return false;
  Message(Helvar::LOG::WARNING, L"ZAQ Utils already running...");
  if (!g_modal_reference) Helvar::ShowLauncher(true);
  return true;
}

// The shell's first pictures and the default theme's decode beside the
// framework's start, on one thread, in the order the start shows them; the
// shell and the theme Ready makes take them. The reader finds the picture
// formats registered.
void ReadPicturesAhead(const wxString& programFolder) {
  wxInitAllImageHandlers();
  std::vector<Helvar::UI::PicturesAhead::Reading> pictures = Helvar::ShellPicturesToRead(programFolder);
  for (Helvar::UI::PicturesAhead::Reading& picture : ThemeImages::PicturesToRead(programFolder))
    pictures.push_back(std::move(picture));
  Helvar::UI::PicturesAhead::Start(std::move(pictures));
}

}  // namespace

// Ends the main loop when the core shuts down (Logout, or a quit signal),
// once no modal loop runs: the main loop's end would wait behind one.
class QuitListener final : public Helvar::UncountedEventHandler {
 public:
  HLVRESULT HandleEvent(Helvar::Event&) override {
    heard = true;
    Helvar::UI::ModalLoops::EndAllThen([] {
      if (wxTheApp) wxTheApp->ExitMainLoop();
    });
    return 0;
  }
  bool heard = false;
};

wxBEGIN_EVENT_TABLE(LauncherApp, wxApp)
  EVT_END_SESSION(LauncherApp::OnEndSession)
wxEND_EVENT_TABLE()

LauncherApp::LauncherApp() = default;
LauncherApp::~LauncherApp() = default;

bool LauncherApp::OnInit() {
  // Before the first window, a box of a second start included.
  hlv::platform::FollowDesktopScale(HLV_FACTOR_SCALE);
  // Programs the launcher starts get the environment it was started with.
  hlv::platform::RestoreGlVisualProbe();
  // Until the core sets its own, the logger's level would keep what a second
  // start has to say (its warning) off the console.
  Log::GetInstance().SetLogLevel(Helvar::LOG::INFORMATION);
  Message(Helvar::LOG::DEBUG, L"Starting ZAQ Utils...");
  std::string error;
  switch (instance_.Take(error)) {
    case InstanceGuard::Claim::kShownOther:
      Message(Helvar::LOG::WARNING, L"ZAQ Utils already running...");
      return false;
    case InstanceGuard::Claim::kOtherBusy: {
      // The toolkit's native box on GTK 3 leaves the icon out; this one
      // shows the error sign.
      wxGenericMessageDialog box(nullptr,
                                 wxGetTranslation("An instance of ZAQ Utils is already running in the background,\n"
                                                  "please retry after it has stopped completely."),
                                 wxEmptyString, wxOK | wxICON_ERROR);
      box.ShowModal();
      Message(Helvar::LOG::ERROR, L"ZAQ Utils still running in background.");
      return false;
    }
    case InstanceGuard::Claim::kNoFolder:
      Log::GetInstance().Message(Helvar::LOG::ERROR, Log::TAG_CORE, L"Cannot check for a running ZAQ Utils: %S.",
                                 error.c_str());
      return false;
    case InstanceGuard::Claim::kFirst:
      break;
  }
  return wxApp::OnInit();
}

void LauncherApp::OnInitCmdLine(wxCmdLineParser& parser) { Core::InitCommandLine(parser); }

bool LauncherApp::OnCmdLineParsed(wxCmdLineParser& parser) {
  // Every dialog from now on, so that a quit can end it first.
  Helvar::UI::ModalLoops::Watch();
  Core::SetHostInfo(hlv::platform::names::kDisplayName, L"Beta 1 Update 2 x64", L"0.3.2.27900", {0, 3, 2, 27900});
  Core::SetUIManagerSteps(&Helvar::UIManager::CoreSteps());
  Helvar::InstallPreferenceOpener();
  Core::SetHotkeyManagerSteps(&Helvar::HotkeyManager::CoreSteps());
  Core::SetStartupAnimationSteps(&Helvar::StartupAnimation::CoreSteps());
  Helvar::UIManager::SetShellSteps(&Helvar::DesktopShellSteps());
  Core::SetReadAheadStep(&ReadPicturesAhead);
  if (!Core::Initial(parser, 0)) {
    Helvar::UI::PicturesAhead::Join();
    // What Initial brought up before it failed must not run on into the
    // process's static destruction.
    Core::Cleanup();
    return false;
  }
  if (Helvar::ObjectManager* objects = Helvar::ObjectManager::GetInstance()) RegisterThemeFactory(*objects);
  Core* core = Core::GetInstance();
  if (!core) {
    Helvar::UI::PicturesAhead::Join();
    Core::Cleanup();
    return false;
  }
  core->Startup();
  core->Ready();
  // Another theme may have been chosen: what nobody took goes. A reader
  // still busy is not waited for: it runs at the lowest priority, and on a
  // loaded machine it would hold the start up.
  Helvar::UI::PicturesAhead::Drop();

  Helvar::EventManager* events = Helvar::EventManager::GetInstance();
  quit_ = std::make_unique<QuitListener>();
  if (!events || events->BindEvent(quit_.get(), Helvar::EVENT::QUIT) < 0) quit_.reset();
  std::string error;
  if (!instance_.Listen(&ShowRunningLauncher, error))
    Log::GetInstance().Message(Helvar::LOG::WARNING, Log::TAG_CORE, L"A second start cannot reach this one: %S.",
                               error.c_str());
  if (!hlv::platform::QuitSignals::Install([this](int) { OnQuitSignal(); }, error))
    Log::GetInstance().Message(Helvar::LOG::WARNING, Log::TAG_CORE, L"Quit signals end the program abruptly: %S.",
                               error.c_str());
  SetExitOnFrameDelete(false);
  Message(Helvar::LOG::DEBUG, L"ZAQ Utils started.");
  // The toolkit's base would look for its own switches, which this program
  // does not offer ("delay" is its only option).
  return true;
}

int LauncherApp::OnRun() {
  // Without a launcher or a way to hear the core's shutdown nothing would
  // ever end the loop: the framework goes down at once.
  if (!Helvar::GetLauncherWindow() || !quit_) return 0;
  return wxApp::OnRun();
}

void LauncherApp::OnQuitSignal() {
  // The core goes down only once every dialog has left its caller's scope:
  // it destroys their parents, and the main loop's end would wait behind
  // a modal loop that runs.
  Helvar::UI::ModalLoops::EndAllThen([this] {
    if (Core* core = Core::GetInstance(); core && !(quit_ && quit_->heard)) core->Shutdown();
    ExitMainLoop();
  });
}

int LauncherApp::OnExit() {
  instance_.StopListening();
  Helvar::UI::PicturesAhead::Join();
  hlv::platform::QuitSignals::Uninstall();
  Helvar::EventManager* events = Helvar::EventManager::GetInstance();
  if (quit_ && events) events->UnbindEvent(quit_.get(), Helvar::EVENT::QUIT);
  if (Core* core = Core::GetInstance(); core && !(quit_ && quit_->heard)) core->Shutdown();
  Core::Cleanup();
  Helvar::UI::ModalLoops::StopWatching();
  return wxApp::OnExit();
}

void LauncherApp::OnEndSession(wxCloseEvent&) {}

}  // namespace zaq
