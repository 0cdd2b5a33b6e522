// A GUI host that runs the framework's life cycle with the real UI manager
// over a recording shell, then prints the shell's calls ("shell: ...").
// -switch UID: after start-up the theme chooser picks UID and is confirmed
// while the launcher is hidden.
#include <wx/app.h>
#include <wx/cmdline.h>

#include <cstdio>

#include "RecordingShell.h"
#include "helvar/Core.h"
#include "helvar/ui/UIManager.h"

namespace {

class UIManagerHost : public wxApp {
 public:
  bool OnInit() override { return true; }
  int OnRun() override {
    using Helvar::Core;
    Core::SetHostInfo(L"ui_manager_host", L"Test", L"1.0.0.0", {1, 0, 0, 0});
    wxCmdLineParser parser(argc, argv);
    Core::InitCommandLine(parser);
    parser.AddOption("switch");
    if (parser.Parse(false) != 0) return 2;
    static Helvar::UI::RecordingShell shell;
    Helvar::UIManager::SetShellSteps(&shell);
    Core::SetUIManagerSteps(&Helvar::UIManager::CoreSteps());
    const int status = Run(parser, shell);
    for (const auto& call : shell.calls) std::printf("shell: %s\n", call.c_str());
    std::fflush(stdout);
    return status;
  }

 private:
  static int Run(const wxCmdLineParser& parser, Helvar::UI::RecordingShell& shell) {
    using Helvar::Core;
    if (!Core::Initial(parser, Core::NO_UPDATE_CHECK | Core::NO_BOOT_ANIMATION)) {
      // What started before the failing service goes down again.
      Core::Cleanup();
      return 1;
    }
    Core* core = Core::GetInstance();
    core->Startup();
    core->Ready();
    wxString theme;
    if (parser.Found("switch", &theme)) {
      Helvar::UidFromString(theme.wc_str(), shell.chooserSelection);
      shell.registeredTheme = shell.chooserSelection;
      const HLVRESULT result = Helvar::UIManager::GetInstance()->ShowThemeBox();
      std::printf("switch: %d\n", static_cast<int>(result));
    }
    core->Shutdown();
    Core::Cleanup();
    return 0;
  }
};

}  // namespace

wxIMPLEMENT_APP(UIManagerHost);
