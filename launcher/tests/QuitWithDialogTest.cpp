// zaq-utils ended while one of its dialogs or boxes is up, as a desktop
// session ends (a logout sends SIGTERM to every program of the session, a
// closed terminal SIGHUP): each dialog is opened as a user opens it, then
// the signal comes. The program ends with status 0 within a bound a busy
// machine keeps, writes no crash report and leaves every settings file as
// it was. Each case prints the time its exit took.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "launcher/tests/LauncherOnScreen.h"

namespace {

namespace fs = std::filesystem;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::TakeScreenshot;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr char kPreferences[] = "Preferences - ZAQ Utils";
constexpr char kBox[] = "Message Box Window";
constexpr char kItemDialog[] = "Icon Settings - ZAQ Utils";
// A file chooser of the toolkit, whatever it asks for.
constexpr char kChooser[] = "Select a file";
// Tools and buttons of the preferences frame at scale 1, from its client
// area's top left, or from its right and bottom edges where they keep to
// those.
constexpr int kResetX = 60, kResetY = 31;
constexpr int kExclusionsFromRight = 78, kExclusionsY = 173;
constexpr int kInstallFromRight = 64, kInstallY = 77;
constexpr int kFirstPluginX = 185, kFirstPluginY = 140;
constexpr int kDetailsFromRight = 95, kDetailsFromBottom = 82;
constexpr int kPresetsFromRight = 68, kPresetsY = 77;
// The item dialog's Edit button under its icon.
constexpr int kEditIconX = 62, kEditIconY = 208;
// The plug-ins list: Manage Plug-ins, then the two plug-ins by folder name.
constexpr int kPluginRows = 3, kPickerRow = 2;

class QuitWithDialog;

struct Case {
  const char* name;
  // Opens the dialog; false when it could not.
  bool (QuitWithDialog::*open)();
  // The window the open dialog shows.
  const char* window;
  int signal;
};

class QuitWithDialog : public LauncherOnScreen, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    LauncherOnScreen::SetUp();
    WriteLauncherOnlySettings();
    CopyAssets();
    CopyPlugins();
    // A plug-in whose settings run the data picker.
    fs::create_directories(folder_ + "/Plugins/Picker");
    fs::copy_file(HLV_PICKER_FIXTURE, folder_ + "/Plugins/Picker/addon64.so");
    // A package the installer cannot read.
    std::ofstream(root_ + "/broken.HLV") << "not a package";
  }

  // Every file the program keeps its settings in, with its bytes.
  std::map<std::string, std::string> Settings() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
      const std::string path = entry.path().string();
      const bool settings = path.size() > 4 && (path.compare(path.size() - 4, 4, ".xml") == 0 ||
                                                path.find("/Configs/") != std::string::npos);
      if (entry.is_regular_file() && settings) files[path] = ReadFile(path);
    }
    return files;
  }
  std::vector<std::string> CrashReports() const {
    std::vector<std::string> found;
    for (const char* name : {"_mini_dump.dmp", "_call_stack.log"})
      if (fs::exists(folder_ + "/" + name)) found.push_back(name);
    return found;
  }

  bool Up(const char* window) { return !Shown(window).empty(); }
  // Clicks (x, y) until `window` shows.
  bool ClickUntilShown(int x, int y, const char* window) {
    return Until([&] { Click(x, y); }, [&] { return Up(window); });
  }

  // The launcher's Settings list (the fifth item's), then the list its row
  // `row` opens.
  WindowBox SettingsList() {
    const WindowBox menu = ShowLauncher();
    const WindowBox quick = OtherList(0, [] {});
    quick_ = quick.id;
    return OtherList(quick.id, [&] { Click(menu.x + kItemSize / 2, ItemY(menu, 5, 4)); });
  }
  WindowBox SettingsRow(int row) {
    const WindowBox settings = SettingsList();
    settings_ = settings.id;
    return OtherList({quick_, settings_}, [&] { Click(settings.x + 120, RowY(settings, 3, row)); });
  }
  // Option's row `row` of its six, clicked until `window` shows.
  bool OptionRow(int row, const char* window) {
    const WindowBox options = SettingsRow(0);
    return options.id && ClickUntilShown(options.x + 120, RowY(options, 6, row), window);
  }
  // The frame's client area once it holds still: the window manager may
  // still place it after it shows.
  WindowBox Frame() {
    WindowBox box;
    WaitUntil([&] {
      const std::vector<unsigned long> frames = Shown(kPreferences);
      if (frames.empty()) return false;
      const WindowBox first = Client(frames[0]);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      box = Client(frames[0]);
      return box.x == first.x && box.y == first.y && box.width == first.width && box.height == first.height;
    });
    if (box.id) Settle(box);
    return box;
  }
  // Clicks the frame's point `at` (from the frame's client area, found
  // anew at each try) until `window` shows.
  bool ClickFrameUntilShown(const std::function<std::pair<int, int>(const WindowBox&)>& at, const char* window) {
    return Until(
        [&] {
          const WindowBox frame = Frame();
          const auto [x, y] = at(frame);
          Click(frame.x + x, frame.y + y);
        },
        [&] { return Up(window); }, 60);
  }
  // Option's Plug-ins list.
  WindowBox PluginsList() {
    const WindowBox options = SettingsRow(0);
    if (!options.id) return WindowBox{};
    return OtherList({quick_, settings_, options.id}, [&] { Click(options.x + 120, RowY(options, 6, 5)); });
  }
  // The frame on its Plug-ins page: the list's Manage Plug-ins.
  bool PluginsPage() {
    const WindowBox plugins = PluginsList();
    return plugins.id && ClickUntilShown(plugins.x + 120, RowY(plugins, kPluginRows, 0), kPreferences);
  }

 public:
  // The ways of opening each dialog, as the table names them.
  bool ExitQuestion() {
    const WindowBox settings = SettingsList();
    return settings.id && ClickUntilShown(settings.x + 120, RowY(settings, 3, 2), kBox);
  }
  bool AboutBox() {
    const WindowBox help = SettingsRow(1);
    return help.id && ClickUntilShown(help.x + 120, RowY(help, 2, 1), GetParam().window);
  }
  bool ThemeChooser() { return OptionRow(0, kBox); }
  bool PreferencesFrame() { return OptionRow(1, kPreferences); }
  bool ResetQuestion() {
    return PreferencesFrame() &&
           ClickFrameUntilShown([](const WindowBox&) { return std::make_pair(kResetX, kResetY); }, kBox);
  }
  bool Exclusions() {
    return PreferencesFrame() &&
           ClickFrameUntilShown(
               [](const WindowBox& f) { return std::make_pair(f.width - kExclusionsFromRight, kExclusionsY); },
               GetParam().window);
  }
  bool InstallChooser() {
    return PluginsPage() &&
           ClickFrameUntilShown(
               [](const WindowBox& f) { return std::make_pair(f.width - kInstallFromRight, kInstallY); }, kChooser);
  }
  bool InstallFailed() {
    if (!InstallChooser()) return false;
    // The chooser's location field takes a typed path.
    return Until(
        [&] {
          RunProgram({"xdotool", "key", "ctrl+l"});
          RunProgram({"xdotool", "type", "--delay", "20", root_ + "/broken.HLV"});
          RunProgram({"xdotool", "key", "Return"});
        },
        [&] { return Up(GetParam().window); });
  }
  bool PluginDetails() {
    if (!PluginsPage()) return false;
    return Until(
        [&] {
          const WindowBox frame = Frame();
          Click(frame.x + kFirstPluginX, frame.y + kFirstPluginY);
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          Click(frame.x + frame.width - kDetailsFromRight, frame.y + frame.height - kDetailsFromBottom);
        },
        [&] { return Up(GetParam().window); }, 60);
  }
  // The Sounds page's Presets menu, then its "Import Presets...".
  bool PresetsChooser() {
    if (!OptionRow(4, kPreferences)) return false;
    return Until(
        [&] {
          const WindowBox frame = Frame();
          Click(frame.x + frame.width - kPresetsFromRight, frame.y + kPresetsY);
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
          RunProgram({"xdotool", "key", "i"});
        },
        [&] { return Up(kChooser); }, 60);
  }
  // The fixture plug-in's row: its settings.
  bool DataPicker() {
    const WindowBox plugins = PluginsList();
    return plugins.id && ClickUntilShown(plugins.x + 120, RowY(plugins, kPluginRows, kPickerRow), GetParam().window);
  }
  // The first Quick Start row's tray (a right click), then its Modify.
  bool ItemDialog() {
    ShowLauncher();
    const WindowBox quick = OtherList(0, [] {});
    if (!quick.id) return false;
    const int rowY = RowY(quick, 3, 0), modifyX = quick.x + 35 + 13;
    RunProgram({"xdotool", "mousemove", std::to_string(quick.x + 120), std::to_string(rowY)});
    Settle(quick);
    const std::uint32_t before = TakeScreenshot(modifyX, rowY, 1, 1).At(0, 0);
    if (!Until([&] { Click(quick.x + 120, rowY, 3); },
               [&] { return TakeScreenshot(modifyX, rowY, 1, 1).At(0, 0) != before; }))
      return false;
    return ClickUntilShown(modifyX, rowY, kItemDialog);
  }
  // The item dialog's Edit: the icon shop, shown while it reads its
  // pictures.
  bool IconShop() {
    if (!ItemDialog()) return false;
    const std::vector<unsigned long> shown = Shown(kItemDialog);
    const WindowBox dialog = shown.empty() ? WindowBox{} : Client(shown[0]);
    return dialog.id && ClickUntilShown(dialog.x + kEditIconX, dialog.y + kEditIconY, GetParam().window);
  }

 private:
  unsigned long quick_ = 0, settings_ = 0;
};

TEST_P(QuitWithDialog, EndsCleanly) {
  const Case& c = GetParam();
  Spawn();
  ASSERT_TRUE(WaitUntil([&] { return Ended() || fs::exists(Socket()); }, 60000)) << Output();
  ASSERT_FALSE(Ended()) << Output();
  const std::map<std::string, std::string> before = Settings();
  RunProgram({"xdotool", "mousemove", std::to_string(kWidth / 2), std::to_string(kHeight / 2)});
  ASSERT_TRUE((this->*c.open)()) << c.name << " did not open\n" << Output();

  const auto sent = std::chrono::steady_clock::now();
  kill(pid_, c.signal);
  const bool ended = WaitUntil([&] { return Ended(); }, 10000);
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count();
  ASSERT_TRUE(ended) << c.name << ": still running 10 s after the signal\n" << Output();
  std::printf("%s: ended %lld ms after the signal\n", c.name, static_cast<long long>(took));
  RecordProperty("exit_ms", static_cast<int>(took));
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << c.name << ": status " << status_ << "\n"
                                                                  << Output();
  EXPECT_TRUE(CrashReports().empty()) << c.name << " left a crash report\n" << Output();
  EXPECT_TRUE(Settings() == before) << c.name << " changed a settings file";
}

const Case kCases[] = {
    {"ExitQuestion", &QuitWithDialog::ExitQuestion, kBox, SIGTERM},
    {"ExitQuestionOnHangup", &QuitWithDialog::ExitQuestion, kBox, SIGHUP},
    {"AboutBox", &QuitWithDialog::AboutBox, "About ZAQ Utils", SIGTERM},
    {"ThemeChooser", &QuitWithDialog::ThemeChooser, kBox, SIGTERM},
    {"PreferencesFrame", &QuitWithDialog::PreferencesFrame, kPreferences, SIGTERM},
    {"ResetQuestion", &QuitWithDialog::ResetQuestion, kBox, SIGTERM},
    {"GestureExclusions", &QuitWithDialog::Exclusions, "Gesture Exclusions", SIGTERM},
    {"InstallChooser", &QuitWithDialog::InstallChooser, kChooser, SIGTERM},
    {"InstallFailedBox", &QuitWithDialog::InstallFailed, "Install Plug-in", SIGTERM},
    {"PluginDetails", &QuitWithDialog::PluginDetails, "Plug-in Information", SIGTERM},
    {"PresetsChooser", &QuitWithDialog::PresetsChooser, kChooser, SIGTERM},
    {"DataPicker", &QuitWithDialog::DataPicker, "Choose a value...", SIGTERM},
    {"ItemDialog", &QuitWithDialog::ItemDialog, kItemDialog, SIGTERM},
    {"IconShop", &QuitWithDialog::IconShop, "Icon Shop", SIGTERM},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, QuitWithDialog, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
