// The real program with its boot animation on and every other setting at
// its default, the sounds played through a recorder paced like a device:
// the animation plays at start and ends by itself, the program is ready
// only once its window has gone, also while a long AppStart sound still
// plays, and runs on until it is ended.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/sound/tests/RecordingHome.h"
#include "launcher/tests/LauncherFolder.h"
#include "platform/window/tests/XSession.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using hlv::platform::testing::MapWatch;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::SearchWindows;

namespace {

// The shipped sounds' stream: 44.1 kHz, two channels of 16 bits.
constexpr unsigned kBytesPerSecond = 44100 * 2 * 2;

[[maybe_unused]] auto* const kHome = ::testing::AddGlobalTestEnvironment(new Helvar::test::RecordingHome(true));

std::string ShownStartupWindow() {
  std::string id = SearchWindows({"--onlyvisible", "--classname", "StartupWindow"});
  return id.substr(0, id.find('\n'));
}

class BootAnimationProgram : public RunningLauncher {};

TEST_F(BootAnimationProgram, PlaysAtStartEndsByItselfAndTheProgramIsReadyAfterIt) {
  std::ofstream(folder_ + "/Configs/core.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n  <config catalog=\"Appearance\">"
         "<property key=\"BootAnimate\" value=\"1\"/></config>\n</configuration>\n";
  // An AppStart of 8 s, still playing when the program is ready.
  namespace wave = Helvar::test;
  const std::string appStart = root_ + "/appstart.wav";
  wave::WriteFile(appStart, wave::Riff(wave::Chunk("fmt ", wave::FormatBody(1, 2, 44100, 16)) +
                                       wave::Chunk("data", wave::Pattern(8 * kBytesPerSecond))));
  std::ofstream(folder_ + "/Configs/sound.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n  <config catalog=\"Path\">"
         "<property key=\"AppStart\" value=\"" << appStart << "\"/></config>\n</configuration>\n";
  // The animation's own count of its length goes to the verbose log.
  std::ofstream(folder_ + "/VERBOSE_MODE").put('\n');
  MapWatch watch;
  Spawn();

  std::string id;
  ASSERT_TRUE(WaitUntil([&] { return Ended() || !(id = ShownStartupWindow()).empty(); }, 60000)) << Output();
  ASSERT_FALSE(id.empty()) << "no animation at start\n" << Output();
  const std::vector<pid_t> named = ThreadsNamed("BootAnimation");
  ASSERT_FALSE(named.empty()) << "the animation runs on no thread of its name";
  const std::string bootThread = "/proc/" + std::to_string(pid_) + "/task/" + std::to_string(named.front());
  bool shownWhenReady = false;
  ASSERT_TRUE(WaitUntil([&] {
    if (Ended() || !fs::exists(Socket())) return Ended();
    // The server's word, not the watch's: the window must be gone by now.
    shownWhenReady = !ShownStartupWindow().empty();
    return true;
  }, 60000)) << Output();
  const MapWatch::Time ready = std::chrono::steady_clock::now();
  ASSERT_FALSE(Ended()) << Output();
  EXPECT_FALSE(shownWhenReady) << "ready while the animation played";
  ASSERT_NE(watch.Unmapped(id), MapWatch::Time{}) << "the window was never unmapped";
  // It ends 4250 ms after the server has mapped its window, by its own
  // clock. The watch, a thread of this test, can hear of the map late while
  // the first frames take every core (hundreds of milliseconds on a loaded
  // machine), so it only tells that the window stayed up for most of that.
  const std::string log = ReadFile(folder_ + "/_verbose.log");
  const std::size_t line = log.find("Startup animation: ");
  ASSERT_NE(line, std::string::npos) << log;
  long frames = 0, length = 0;
  ASSERT_EQ(std::sscanf(log.c_str() + line, "Startup animation: %ld frames in %ld ms.", &frames, &length), 2) << log;
  EXPECT_GE(length, 4250) << "the animation was cut short: " << length << " ms by its clock";
  EXPECT_GT(frames, 0);
  const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(watch.Unmapped(id) - watch.Mapped(id));
  EXPECT_GE(shown, 3500ms) << "the animation was cut short: shown for " << shown.count() << " ms";
  EXPECT_LT(ready - watch.Unmapped(id), 1s) << "ready long after the animation, waiting for the AppStart?";
  // Joined, an ended thread may still be listed until the kernel has
  // reaped it, a moment on a loaded machine; one the program left running
  // would play on for seconds.
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(bootThread); }, 2000)) << "the animation's thread runs on";

  // The program runs on; ended, it stops the AppStart still playing and
  // ends cleanly.
  ASSERT_FALSE(Ended()) << Output();
  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 20000)) << Output();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_ << "\n" << Output();
}

// Without a working GL driver the animation cannot play: the program says so
// in a box and runs on in 2D. A quit signal ends it, the box unanswered.
TEST_F(BootAnimationProgram, WithoutAGlDriverTheProgramRunsOnAndAQuitSignalEndsIt) {
  std::ofstream(folder_ + "/Configs/core.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n  <config catalog=\"Appearance\">"
         "<property key=\"BootAnimate\" value=\"1\"/></config>\n</configuration>\n";
  Spawn({"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json"});
  ASSERT_TRUE(WaitUntil([&] { return Ended() || fs::exists(Socket()); }, 60000)) << Output();
  ASSERT_FALSE(Ended()) << Output();
  ASSERT_NE(Output().find("Cannot initial Direct3D objects."), std::string::npos) << Output();
  // The box is the program's one dialog window.
  const auto boxUp = [] {
    std::istringstream ids(ProgramOutput({"xdotool", "search", "--onlyvisible", "--classname", "zaq-utils"}));
    for (std::string id; std::getline(ids, id);)
      if (ProgramOutput({"xprop", "-id", id, "_NET_WM_WINDOW_TYPE"}).find("_NET_WM_WINDOW_TYPE_DIALOG") !=
          std::string::npos)
        return true;
    return false;
  };
  ASSERT_TRUE(WaitUntil(boxUp, 60000)) << "the box never came up\n" << Output();

  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 20000)) << "no end\n" << Output();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_ << "\n" << Output();
}

}  // namespace
