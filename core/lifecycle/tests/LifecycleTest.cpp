// The core's life cycle, seen from outside: a host program linking the real
// core library runs in a temporary program folder.
#include "HostileSettings.h"
#include "core/lifecycle/tests/ProgramFolder.h"

namespace {

using namespace Helvar::test;

// The console host: the core without a display.
class CoreHostFolder : public ProgramFolder {
 protected:
  CoreHostFolder() : ProgramFolder(HLV_LIFECYCLE_HOST) {}
};

const std::vector<std::string> kStartOrder = {
    "[I] <Helvar> : Initializing utilities...",        "[I] <Helvar> : Initializing dynamic library manager...",
    "[I] <Helvar> : Initializing event manager...",    "[I] <Helvar> : Initializing task manager...",
    "[I] <Helvar> : Initializing sound manager...",    "[I] <Helvar> : Initializing object manager...",
    "[I] <Helvar> : Initializing component manager...", "[I] <Helvar> : Initializing plug-in manager...",
    "[I] <Helvar> : Helvar initialized.",              "[I] <Helvar> : Helvar Started.",
    "[I] <Helvar> : Helvar is ready.",                 "[I] <Helvar> : Cleaning up Helvar...",
    "[I] <Helvar> : Cleaning up plug-in manager...",   "[I] <Helvar> : Cleaning up component manager...",
    "[I] <Helvar> : Cleaning up object manager...",    "[I] <Helvar> : Cleaning up sound manager...",
    "[I] <Helvar> : Cleaning up task manager...",      "[I] <Helvar> : Cleaning up event manager...",
    "[I] <Helvar> : Cleaning up dynamic library manager...", "[I] <Helvar> : Cleaning up utilities...",
};

TEST_F(CoreHostFolder, DefaultsStartEverythingInOrderAndTheUpdater) {
  int exitCode = -1;
  auto texts = Texts(Run("-record", &exitCode));
  EXPECT_EQ(exitCode, 0);
  ExpectInOrder(texts, kStartOrder);
  // Without core.xml the boot animation is layered, mono, with the default sounds.
  const std::string sounds = fs::canonical(folder_).string() + "/Sounds/";
  bool sawAnimation = false;
  for (const auto& text : texts)
    if (text.rfind("animation: ", 0) == 0) {
      sawAnimation = true;
      EXPECT_EQ(text.find("animation: layered 1, stereo 0, adapter 0, kickoff '" + sounds), 0u) << text;
      EXPECT_NE(text.find("appstart '" + sounds), std::string::npos) << text;
    }
  EXPECT_TRUE(sawAnimation);
  // Shutdown's quit record reaches the handler bound to its type only.
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("event: ", 0) == 0; }),
            1);
  ExpectInOrder(texts, {"[I] <Helvar> : Helvar is ready.", "event: type 18, size 48, param1 0, code 0",
                        "[I] <Helvar> : Cleaning up Helvar..."});
  ASSERT_TRUE(WaitForFile(folder_ + "/updater-args"));
  EXPECT_EQ(ReadFile(folder_ + "/updater-args"), "-check\n3\n");
  // Start with the system is on by default.
  EXPECT_TRUE(fs::exists(root_ + "/xdg/autostart/zaq-utils.desktop"));
}

TEST_F(CoreHostFolder, SettingsTurnTheUpdaterAnimationSoundsAndAutostartOff) {
  WriteCoreXml(
      "  <config catalog=\"General\">\n    <property key=\"CheckUpdate\" value=\"0\"/>\n"
      "    <property key=\"StartWithSystem\" value=\"0\"/>\n  </config>\n"
      "  <config catalog=\"Sound\">\n    <property key=\"Enable\" value=\"0\"/>\n  </config>\n"
      "  <config catalog=\"Graphic\">\n    <property key=\"DisplayMode\" value=\"0\"/>\n"
      "    <property key=\"StereoMode\" value=\"1\"/>\n    <property key=\"StereoSideMode\" value=\"2\"/>\n"
      "  </config>\n");
  fs::create_directories(root_ + "/xdg/autostart");
  WriteFile(root_ + "/xdg/autostart/zaq-utils.desktop", "[Desktop Entry]\n");
  auto texts = Texts(Run("-record"));
  EXPECT_NE(IndexOf(texts, "animation: layered 0, stereo 3, adapter 0, kickoff '', appstart ''"), -1);
  EXPECT_NE(IndexOf(texts, "[I] <Helvar> : Helvar is ready."), -1);
  // The updater would have been started before "ready"; give a stray start a moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(folder_ + "/updater-args"));
  EXPECT_FALSE(fs::exists(root_ + "/xdg/autostart/zaq-utils.desktop"));
}

TEST_F(CoreHostFolder, VerboseModeWritesTheLogFileAfreshEachStart) {
  WriteFile(folder_ + "/VERBOSE_MODE", "");
  for (int run = 0; run < 2; ++run) {
    auto texts = Texts(Run(""));
    EXPECT_EQ(IndexOf(texts, "[I] <Helvar> : Helvar is ready."), -1) << "the console stays quiet";
  }
  std::vector<std::string> logged;
  std::istringstream log(ReadFile(folder_ + "/_verbose.log"));
  for (std::string line; std::getline(log, line);) logged.push_back(line);
  ExpectInOrder(logged, kStartOrder);
  EXPECT_NE(IndexOf(logged, "[D] <Helvar> : Starting Helvar..."), -1) << "level 4 shows debug lines";
  EXPECT_EQ(std::count(logged.begin(), logged.end(), "[I] <Helvar> : Helvar is ready."), 1) << "truncated per start";
}

TEST_F(CoreHostFolder, VerboseModeKeepsTheConsoleWhenTheLogFileIsNotUsed) {
  WriteFile(folder_ + "/VERBOSE_MODE", "");
  WriteCoreXml("  <config catalog=\"General\">\n    <property key=\"CheckUpdate\" value=\"0\"/>\n  </config>\n");
  const struct {
    const char* name;
    bool logIsFolder;  // a "_verbose.log" that cannot be opened for writing
    const char* args;
    long warnings;
  } cases[] = {{"flag 0x1", false, "-flags 1", 0}, {"unwritable log", true, "", 1}};
  for (const auto& c : cases) {
    fs::remove_all(folder_ + "/_verbose.log");
    if (c.logIsFolder) fs::create_directory(folder_ + "/_verbose.log");
    int exitCode = -1;
    auto texts = Texts(Run(c.args, &exitCode));
    EXPECT_EQ(exitCode, 0) << c.name;
    ExpectInOrder(texts, kStartOrder);
    EXPECT_NE(IndexOf(texts, "[D] <Helvar> : Starting Helvar..."), -1) << c.name << ": level 4 all the same";
    const long warnings = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
      return t.rfind("[W] <Helvar> : Cannot write \"_verbose.log\"", 0) == 0;
    });
    EXPECT_EQ(warnings, c.warnings) << c.name;
    EXPECT_EQ(fs::is_regular_file(folder_ + "/_verbose.log"), false) << c.name;
  }
}

// A change that cannot be stored is not silent: a folder where core.xml
// would go stands for a full disk or a read-only folder (tests may run as
// root, which writes anywhere).
TEST_F(CoreHostFolder, ASaveThatFailsWarnsNamingTheFile) {
  WriteCoreXml("  <config catalog=\"General\">\n    <property key=\"CheckUpdate\" value=\"0\"/>\n  </config>\n");
  auto texts = Texts(Run("-save"));
  EXPECT_NE(IndexOf(texts, "saved: 1"), -1);
  fs::remove(folder_ + "/Configs/core.xml");
  fs::create_directory(folder_ + "/Configs/core.xml");
  texts = Texts(Run("-save"));
  ExpectInOrder(texts, {"[W] <Helvar> : Cannot save core.xml: the change lasts until the program ends.", "saved: 0"});
}

TEST_F(CoreHostFolder, DelayWaitsBeforeTheFirstService) {
  auto lines = Run("-delay 1500");
  auto first = std::find_if(lines.begin(), lines.end(),
                            [](const Line& l) { return l.text == "[I] <Helvar> : Initializing utilities..."; });
  ASSERT_NE(first, lines.end());
  EXPECT_GE(first->seconds, 1.5);
  // A negative delay is ignored rather than waited for.
  lines = Run("-delay -5000");
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.back().seconds, 30.0);
}

TEST_F(CoreHostFolder, AFailingServiceStopsStartUpAndLeavesEarlierOnesUp) {
  int exitCode = -1;
  auto texts = Texts(Run("-fail", &exitCode));
  EXPECT_EQ(exitCode, 1);
  ExpectInOrder(texts, {"[I] <Helvar> : Initializing sound manager...", "[E] <Helvar> : Helvar not initialized.",
                        "still up: utilities 1, events 1, sounds 1"});
  EXPECT_EQ(IndexOf(texts, "[I] <Helvar> : Initializing object manager..."), -1);
}

// A settings file that once crashed the program at exit or stalled its start,
// in each store the core loads: the program starts and ends as without it,
// and the file is not touched.
TEST_F(CoreHostFolder, HostileSettingsFilesInEveryStoreAreLeftAsTheyAre) {
  for (const char* store : {"core.xml", "sound.xml", "plugin.xml"}) {
    for (const HostileSettings& file : AllHostileSettings()) {
      const std::string path = folder_ + "/Configs/" + store;
      WriteFile(path, file.bytes);
      int exitCode = -1;
      auto texts = Texts(Run("", &exitCode));
      EXPECT_EQ(exitCode, 0) << store << ", " << file.name;
      EXPECT_NE(IndexOf(texts, "[I] <Helvar> : Helvar is ready."), -1) << store << ", " << file.name;
      EXPECT_TRUE(ReadFile(path) == file.bytes) << store << ", " << file.name << ": the file changed";
      fs::remove(path);
    }
  }
}

}  // namespace
