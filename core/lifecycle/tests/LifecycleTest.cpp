// The core's life cycle, seen from outside: a host program linking the real
// core library runs in a temporary program folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostileSettings.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Line {
  std::string text;
  double seconds;  // since the host was started
};

class ProgramFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hlv-lifecycle-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    folder_ = root_ + "/program with 'quotes'";
    fs::create_directories(folder_ + "/Configs");
    for (const char* file : {HLV_LIFECYCLE_HOST, HLV_CORE_LIBRARY, HLV_RES_LIBRARY})
      fs::copy_file(file, folder_ + "/" + fs::path(file).filename().string());
    // The updater stand-in records its arguments.
    WriteFile(folder_ + "/Updater",
              "#!/bin/sh\n"
              "here=\"$(dirname \"$0\")\"\n"
              "printf '%s\\n' \"$@\" > \"$here/updater-args.$$\"\n"
              "mv \"$here/updater-args.$$\" \"$here/updater-args\"\n");
    fs::permissions(folder_ + "/Updater", fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(root_); }

  static void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteCoreXml(const std::string& properties) {
    WriteFile(folder_ + "/Configs/core.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n" + properties + "</configuration>\n");
  }

  static std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }

  // Runs the host from another working folder; lines of its standard output.
  std::vector<Line> Run(const std::string& args, int* exitCode = nullptr) {
    std::string command =
        "cd / && XDG_CONFIG_HOME=" + Quoted(root_ + "/xdg") + " " + Quoted(folder_ + "/lifecycle_host") + " " + args;
    const auto start = Clock::now();
    std::vector<Line> lines;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) {
      std::string text = buffer;
      if (!text.empty() && text.back() == '\n') text.pop_back();
      lines.push_back({text, std::chrono::duration<double>(Clock::now() - start).count()});
    }
    int status = pipe ? pclose(pipe) : -1;
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return lines;
  }

  static std::vector<std::string> Texts(const std::vector<Line>& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line.text);
    return texts;
  }
  static long IndexOf(const std::vector<std::string>& texts, const std::string& text) {
    auto at = std::find(texts.begin(), texts.end(), text);
    return at == texts.end() ? -1 : at - texts.begin();
  }
  // Each line present, in this order.
  static void ExpectInOrder(const std::vector<std::string>& texts, const std::vector<std::string>& wanted) {
    long previous = -1;
    for (const auto& text : wanted) {
      long at = IndexOf(texts, text);
      EXPECT_GT(at, previous) << text;
      previous = std::max(previous, at);
    }
  }
  bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 100 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(path);
  }

  std::string root_, folder_;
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

TEST_F(ProgramFolder, DefaultsStartEverythingInOrderAndTheUpdater) {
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

TEST_F(ProgramFolder, SettingsTurnTheUpdaterAnimationSoundsAndAutostartOff) {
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

TEST_F(ProgramFolder, VerboseModeWritesTheLogFileAfreshEachStart) {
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

TEST_F(ProgramFolder, VerboseModeKeepsTheConsoleWhenTheLogFileIsNotUsed) {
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

TEST_F(ProgramFolder, DelayWaitsBeforeTheFirstService) {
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

TEST_F(ProgramFolder, AFailingServiceStopsStartUpAndLeavesEarlierOnesUp) {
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
TEST_F(ProgramFolder, HostileSettingsFilesInEveryStoreAreLeftAsTheyAre) {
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
