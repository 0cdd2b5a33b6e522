// zaq-utils, for now a minimal host: it brings the framework up through the
// core's whole life cycle, logs, and shuts it down again. The launcher
// window, the theme and the tray join this program when they land.
#include <wx/app.h>
#include <wx/cmdline.h>

#include "helvar/Core.h"
#include "helvar/HotkeyManager.h"
#include "helvar/Log.h"
#include "helvar/ui/UIManager.h"

namespace {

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
    if (!Core::Initial(parser, 0)) return 1;
    Core* core = Core::GetInstance();
    core->Startup();
    core->Ready();
    Helvar::Log::GetInstance().Message(Helvar::LOG::INFORMATION, Helvar::Log::TAG_CORE, L"ZAQ Utils started.");
    // Nothing keeps the program open yet: close down as the launcher will on exit.
    core->Shutdown();
    Core::Cleanup();
    return 0;
  }
};

}  // namespace

wxIMPLEMENT_APP(ZaqUtils);
