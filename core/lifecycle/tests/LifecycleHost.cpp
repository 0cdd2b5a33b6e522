// A host that drives the core through its whole life cycle, for the tests.
// -fail registers UI manager steps whose Initial fails; the host then
// prints which of the earlier services are still up. -record prints what
// the boot animation would be started with and which events reach handlers
// bound to the quit type and to another type. -flags N is given to Initial.
#include <wx/app.h>
#include <wx/cmdline.h>

#include <cstdio>

#include "helvar/Core.h"
#include "helvar/Event.h"
#include "helvar/EventManager.h"
#include "helvar/SoundManager.h"
#include "helvar/TaskManager.h"
#include "helvar/Utils.h"

namespace {

class FailingUIManager : public Helvar::UIManagerSteps {
 public:
  bool Initial() override { return false; }
  bool Exists() override { return false; }
  void Startup() override {}
  void Config(Helvar::IConfig*) override {}
  void Ready(const Helvar::UID&) override {}
  void ShowSplash() override {}
  void Shutdown() override {}
  void Cleanup() override {}
};

// Prints what the core hands the boot animation.
class RecordingAnimation : public Helvar::StartupAnimationSteps {
 public:
  bool Initial() override { return true; }
  void Start(bool layered, std::int32_t stereo, std::int32_t adapter, const wxString& kickoff,
             const wxString& appStart) override {
    std::printf("animation: layered %d, stereo %d, adapter %d, kickoff '%s', appstart '%s'\n", layered, stereo,
                adapter, kickoff.utf8_str().data(), appStart.utf8_str().data());
    std::fflush(stdout);
  }
  void Wait() override {}
};

// Prints every event it receives; lives as long as the program.
class PrintingHandler final : public Helvar::UncountedEventHandler {
 public:
  HLVRESULT HandleEvent(Helvar::Event& event) override {
    std::printf("event: type %d, size %u, param1 %lu, code %d\n", static_cast<int>(event.type), event.size,
                static_cast<unsigned long>(event.param1), static_cast<int>(event.code));
    std::fflush(stdout);
    return 0;
  }
};

class LifecycleHost : public wxAppConsole {
 public:
  bool OnInit() override { return true; }
  int OnRun() override {
    using Helvar::Core;
    Core::SetHostInfo(L"lifecycle_host", L"Test", L"1.0.0.0", {1, 0, 0, 0});
    wxCmdLineParser parser(argc, argv);
    Core::InitCommandLine(parser);
    parser.AddSwitch("fail");
    parser.AddSwitch("record");
    parser.AddSwitch("save");
    parser.AddOption("flags", wxEmptyString, wxEmptyString, wxCMD_LINE_VAL_NUMBER);
    if (parser.Parse(false) != 0) return 2;
    static FailingUIManager failing;
    if (parser.Found("fail")) Core::SetUIManagerSteps(&failing);
    static RecordingAnimation animation;
    if (parser.Found("record")) Core::SetStartupAnimationSteps(&animation);
    long flags = 0;
    parser.Found("flags", &flags);
    if (!Core::Initial(parser, static_cast<std::uint32_t>(flags))) {
      std::printf("still up: utilities %d, events %d, sounds %d\n", Helvar::Utils::GetInstance() != nullptr,
                  Helvar::EventManager::GetInstance() != nullptr, Helvar::SoundManager::GetInstance() != nullptr);
      std::fflush(stdout);
      return 1;
    }
    Core* core = Core::GetInstance();
    static PrintingHandler handler;
    if (parser.Found("record")) {
      Helvar::EventManager::GetInstance()->BindEvent(&handler, Helvar::EVENT::QUIT);
      Helvar::EventManager::GetInstance()->BindEvent(&handler, Helvar::EVENT::SHOW_WINDOW);
    }
    core->Startup();
    core->Ready();
    if (parser.Found("save")) std::printf("saved: %d\n", core->SaveConfig());
    core->Shutdown();
    Core::Cleanup();
    return 0;
  }
};

}  // namespace

wxIMPLEMENT_APP_CONSOLE(LifecycleHost);
