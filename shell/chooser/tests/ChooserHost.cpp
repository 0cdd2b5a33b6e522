// A GUI host that runs the framework's life cycle with three registered
// themes and a shell whose theme chooser is the real one, asks for a theme
// switch once the core is ready ("switch: <result>") and shuts down.
#include <wx/app.h>
#include <wx/cmdline.h>

#include <cstdio>

#include "helvar/Core.h"
#include "helvar/ThemeManager.h"
#include "helvar/ui/ShellSteps.h"
#include "helvar/ui/ThemeChooser.h"
#include "helvar/ui/UIManager.h"
#include "shell/chooser/tests/PreviewTheme.h"

namespace {

using namespace Helvar;

// Only what a theme switch needs: the theme manager and the chooser; a
// hidden launcher.
class ChooserShell final : public UI::ShellSteps {
 public:
  void Startup() override { ThemeManager::Initial(); }
  void ConfigLauncher(IConfig&) override {}
  void SetNotificationPosition(std::int32_t) override {}
  void Shutdown() override { ThemeManager::Cleanup(); }
  bool HasThemeManager() override { return ThemeManager::GetInstance() != nullptr; }
  bool LoadTheme(const UID& id) override { return ThemeManager::GetInstance() && ThemeManager::GetInstance()->LoadTheme(id); }
  UI::Window* CreateMessageBox(const wchar_t*, const wchar_t*, std::int32_t) override { return nullptr; }
  bool LauncherExists() override { return true; }
  bool IsLauncherShown() override { return false; }
  bool IsLauncherAnimating() override { return false; }
  void HideLauncher() override {}
  std::int32_t GetLauncherMode() override { return 1; }
  void UpdateLauncherWindow() override {}
  wxWindow* GetLauncherWindow() override { return nullptr; }
  HLVRESULT FocusLauncherWindow(UI::Window*) override { return E_FAIL; }
  HLVRESULT CaptureLauncherWindow(UI::Window*) override { return E_FAIL; }
  HLVRESULT RunThemeChooser(int& result, UID& selected) override { return UI::RunThemeChooser(result, selected); }
  void CreateOverlay() override {}
  bool ShowOverlay(std::int32_t) override { return false; }
  void DestroyOverlay() override {}
};

constexpr std::uint32_t COLOURS[] = {0x204080, 0x40A060, 0x806020};

class ChooserHost : public wxApp {
 public:
  bool OnInit() override { return true; }
  int OnRun() override {
    Core::SetHostInfo(L"chooser_host", L"Test", L"1.0.0.0", {1, 0, 0, 0});
    wxCmdLineParser parser(argc, argv);
    Core::InitCommandLine(parser);
    if (parser.Parse(false) != 0) return 2;
    static ChooserShell shell;
    UIManager::SetShellSteps(&shell);
    Core::SetUIManagerSteps(&UIManager::CoreSteps());
    wxInitAllImageHandlers();
    if (!Core::Initial(parser, Core::NO_UPDATE_CHECK | Core::NO_BOOT_ANIMATION)) {
      Core::Cleanup();
      return 1;
    }
    Core* core = Core::GetInstance();
    core->Startup();
    if (!test::PreviewThemeFactory::RegisterThemes(COLOURS, 3)) return 3;
    core->Ready();
    std::printf("switch: %d\n", static_cast<int>(UIManager::GetInstance()->ShowThemeBox()));
    std::fflush(stdout);
    core->Shutdown();
    Core::Cleanup();
    return 0;
  }
};

}  // namespace

wxIMPLEMENT_APP(ChooserHost);
