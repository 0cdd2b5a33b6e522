// zaq-utils, for now a small host: it brings the framework up, runs the
// toolkit's main loop until the launcher shuts the core down, and cleans up.
#include <wx/app.h>
#include <wx/cmdline.h>

#include "helvar/Core.h"
#include "helvar/DesktopShell.h"
#include "helvar/Event.h"
#include "helvar/EventManager.h"
#include "helvar/HotkeyManager.h"
#include "helvar/Log.h"
#include "helvar/ui/UIManager.h"

namespace {

// Ends the main loop when the core shuts down (the launcher's close).
class QuitListener final : public Helvar::IEventHandler {
 public:
  HLVRESULT QueryInterface(const Helvar::UID&, void**) override { return Helvar::E_NOINTERFACE; }
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 0; }
  HLVRESULT HandleEvent(Helvar::Event&) override {
    heard = true;
    if (wxTheApp) wxTheApp->ExitMainLoop();
    return 0;
  }
  bool heard = false;
};

class ZaqUtils : public wxApp {
 public:
  bool OnInit() override { return true; }
  int OnRun() override {
    using Helvar::Core;
    Core::SetHostInfo(L"ZAQ Utils", L"Beta 1 Update 2 x64", L"0.3.2.27900", {0, 3, 2, 27900});
    wxCmdLineParser parser(argc, argv);
    Core::InitCommandLine(parser);
    if (parser.Parse() != 0) return 2;
    Core::SetUIManagerSteps(&Helvar::UIManager::CoreSteps());
    Core::SetHotkeyManagerSteps(&Helvar::HotkeyManager::CoreSteps());
    Helvar::UIManager::SetShellSteps(&Helvar::DesktopShellSteps());
    if (!Core::Initial(parser, 0)) return 1;
    Core* core = Core::GetInstance();
    core->Startup();
    core->Ready();
    Helvar::Log::GetInstance().Message(Helvar::LOG::INFORMATION, Helvar::Log::TAG_CORE, L"ZAQ Utils started.");
    QuitListener quit;
    Helvar::EventManager* events = Helvar::EventManager::GetInstance();
    int status = 0;
    if (Helvar::GetLauncherWindow() && events && events->BindEvent(&quit, Helvar::EVENT::QUIT) >= 0) {
      status = wxApp::OnRun();
      events->UnbindEvent(&quit, Helvar::EVENT::QUIT);
    }
    if (!quit.heard) core->Shutdown();
    Core::Cleanup();
    return status;
  }
};

}  // namespace

wxIMPLEMENT_APP(ZaqUtils);
