// The animation's thread and window on a private display, with a
// compositor (layered: a 32-bit window) and without (plain, 24 bits): the
// window "StartupWindow" comes up at once without sounds and stays for the
// animation's whole length, a second Start before Wait is refused, and Wait
// returns with the window gone. The sounds play through a recorder paced
// like a device: the window comes up after the Kickoff, and a Kickoff
// longer than Wait's deadline is stopped there.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/sound/tests/RecordingHome.h"
#include "helvar/Core.h"
#include "helvar/Log.h"
#include "helvar/StartupAnimation.h"
#include "platform/window/tests/XSession.h"
#include "shell/boot/BootThread.h"

namespace Helvar {
namespace {

using hlv::platform::testing::ExpectCompositor;
using hlv::platform::testing::MapWatch;
using hlv::platform::testing::PollUntil;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::Screenshot;
using hlv::platform::testing::SearchWindows;
using hlv::platform::testing::TakeScreenshot;
using namespace std::chrono_literals;

// The shipped sounds' stream: 44.1 kHz, two channels of 16 bits.
constexpr unsigned kRate = 44100, kChannels = 2, kBytesPerSecond = kRate * kChannels * 2;

[[maybe_unused]] auto* const kHome = ::testing::AddGlobalTestEnvironment(new test::RecordingHome(true));

class StartupAnimationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("LP_NUM_THREADS", "2", 0);
    DynamicLibraryManager::Initial();
  }

  // A wave of `seconds` whose samples are `samples` repeated; its path.
  static wxString WriteWave(const std::string& name, double seconds, const std::string& samples) {
    const std::string path = test::RecordingHome::Folder() + "/" + name;
    test::WriteFile(path, test::Riff(test::Chunk("fmt ", test::FormatBody(1, kChannels, kRate, 16)) +
                                     test::Chunk("data", Samples(seconds, samples))));
    return wxString::FromUTF8(path);
  }
  static std::string Samples(double seconds, const std::string& samples) {
    std::string data;
    const auto bytes = static_cast<std::size_t>(seconds * kBytesPerSecond);
    while (data.size() < bytes) data += samples;
    data.resize(bytes);
    return data;
  }
};

// The mapped window of class "StartupWindow", as xdotool finds it.
std::string ShownWindow() {
  std::string id = SearchWindows({"--onlyvisible", "--classname", "StartupWindow"});
  while (!id.empty() && id.back() == '\n') id.pop_back();
  return id.substr(0, id.find('\n'));
}

std::string WaitForShownWindow() {
  std::string id;
  PollUntil([&] { return !(id = ShownWindow()).empty(); },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }, 20);
  return id;
}

int Depth(const std::string& id) {
  std::smatch depth;
  const std::string text = ProgramOutput({"xwininfo", "-id", id});
  return std::regex_search(text, depth, std::regex("Depth: (\\d+)")) ? std::stoi(depth[1].str()) : 0;
}

// The colour (0xRRGGBB) at the middle of the 640 x 480 screen; 0 when
// it could not be read.
std::uint32_t MiddleOfScreen() {
  const Screenshot shot = TakeScreenshot(320, 240, 1, 1);
  return shot.width ? shot.At(0, 0) : 0;
}

// Whether `colour` is the fully visible backdrop's white middle (the
// layered window is fully visible from 700 ms to 3150 ms; a blank layered
// window shows a mid grey under the compositor, like a half faded frame).
bool ShowsWhiteBackdrop(std::uint32_t colour) { return (colour & 0xFF) >= 0xB0; }

// The ids of this process's threads whose names start with `prefix`.
std::vector<int> ThreadsNamed(const std::string& prefix) {
  std::vector<int> named;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    if (test::ReadFile(task.path().string() + "/comm").rfind(prefix, 0) == 0)
      named.push_back(std::stoi(task.path().filename().string()));
  return named;
}

// The animation's thread: the first of this process's threads named
// "BootAnimation" (the helpers it starts, llvmpipe's and the sound's, take
// its name), as /proc/self/task/TID; empty while there is none.
std::string BootThread() {
  const std::vector<int> named = ThreadsNamed("BootAnimation");
  return named.empty() ? "" : "/proc/self/task/" + std::to_string(*std::min_element(named.begin(), named.end()));
}

// The lines of a /proc file that hold `text`.
int ProcessLines(const std::string& file, const std::string& text) {
  std::istringstream lines(test::ReadFile(file));
  int found = 0;
  for (std::string line; std::getline(lines, line);) found += line.find(text) != std::string::npos;
  return found;
}

TEST_F(StartupAnimationTest, TheWindowShowsForTheWholeAnimationAndIsGoneAfterWait) {
  const bool composited = ExpectCompositor();
  [[maybe_unused]] const int drivers = ProcessLines("/proc/self/maps", "_dri.so");  // the toolkit's own, if any
  MapWatch watch;
  ASSERT_TRUE(StartupAnimation::Initial());
  // There is no adapter 7: the device is made on the first one instead.
  ASSERT_TRUE(StartupAnimation::Start(true, 0, 7, wxString(), wxString()));
  EXPECT_FALSE(StartupAnimation::Start(true, 0, 0, wxString(), wxString())) << "a second Start before Wait";
  const std::string id = WaitForShownWindow();
  ASSERT_FALSE(id.empty()) << "no StartupWindow mapped";
  EXPECT_EQ(Depth(id), composited ? 32 : 24);
  // Its frames reach the screen: the pale backdrop's white middle (the
  // streaks ring the camera's path, the middle stays clear) once it is
  // fully visible, over the display's black root. Looked for as long as
  // the window is up, as a busy machine draws the first frame late and
  // takes its time over each look.
  std::uint32_t middle = 0;
  bool seen = false;
  PollUntil(
      [&] {
        seen = ShowsWhiteBackdrop(middle = MiddleOfScreen());
        return seen || watch.Unmapped(id) != MapWatch::Time{};
      },
      [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }, 60);
  EXPECT_TRUE(seen) << "the screen's middle stayed " << std::hex << middle << " while the window was up";
  StartupAnimation::Wait();
  EXPECT_TRUE(ShownWindow().empty()) << "the window is still shown after Wait";
  ASSERT_TRUE(PollUntil([&] { return watch.Unmapped(id) != MapWatch::Time{}; },
                        [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }, 10))
      << "the unmap never reached the watch";
  ASSERT_NE(watch.Mapped(id), MapWatch::Time{});
  // The animation ends 4250 ms after the window is up. The watch hears of
  // the map and the unmap on a thread of its own, the map at times a few
  // milliseconds late while the animation's first frame takes the cores.
  const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(watch.Unmapped(id) - watch.Mapped(id));
  EXPECT_GE(shown, 4250ms - 20ms) << "the animation was cut short: shown for " << shown.count() << " ms";
  // The holder is gone: a new start needs Initial again.
  EXPECT_FALSE(StartupAnimation::Start(true, 0, 0, wxString(), wxString()));
  // Once the thread has released its scene (at the latest by the core's
  // Wait at shutdown), the GL driver is gone with its threads and memory.
  StartupAnimation::Wait();
#if !defined(__SANITIZE_ADDRESS__)  // a sanitized build keeps the driver for its leak checker
  EXPECT_EQ(ProcessLines("/proc/self/maps", "_dri.so"), drivers) << "the animation's GL driver is still mapped";
  EXPECT_TRUE(ThreadsNamed("llvmpipe-").empty()) << "the rasteriser's threads still run";
#endif
}

// A scene that cannot be set up plays no Kickoff, and the waiter hears that
// it is over.
TEST_F(StartupAnimationTest, ASetUpThatFailsPlaysNoKickoff) {
  const wxString kickoffPath = WriteWave("unplayed-kickoff.wav", 0.5, test::Pattern(4096));
  std::atomic<bool> stop{false};
  bool over = false;
  BootRequest request;
  request.kickoff = kickoffPath;
  request.display = ":4711";  // no such display: the window cannot be made
  RunBootAnimation(request, stop, [](const wxString&) { ADD_FAILURE() << "the AppStart was started"; },
                   [&] { over = true; });
  EXPECT_TRUE(over);
  // A device opened for it is closed again unplayed.
  std::this_thread::sleep_for(500ms);
  for (const std::string& recording : test::RecordingHome::Recordings())
    EXPECT_EQ(test::ReadFile(recording), "") << recording;
}

TEST_F(StartupAnimationTest, TheWindowComesUpAfterTheKickoffAndTheAppStartPlaysAfterIt) {
  const std::string kickoff = test::Pattern(4096), appStart(4096, '\x55');
  const wxString kickoffPath = WriteWave("kickoff.wav", 1.0, kickoff);
  const wxString appStartPath = WriteWave("appstart.wav", 0.2, appStart);
  MapWatch watch;
  ASSERT_TRUE(StartupAnimation::Initial());
  const MapWatch::Time start = std::chrono::steady_clock::now();
  ASSERT_TRUE(StartupAnimation::Start(true, 0, 0, kickoffPath, appStartPath));
  const std::string id = WaitForShownWindow();
  ASSERT_FALSE(id.empty()) << "no StartupWindow mapped";
  StartupAnimation::Wait();
  ASSERT_NE(watch.Mapped(id), MapWatch::Time{});
  EXPECT_GE(watch.Mapped(id) - start, 1s) << "the window came up before the Kickoff had played";

  // The Kickoff's stream first, then the AppStart's.
  std::vector<std::string> recordings;
  ASSERT_TRUE(PollUntil([&] { return (recordings = test::RecordingHome::Recordings()).size() >= 2; },
                        [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }, 10))
      << recordings.size() << " sounds recorded";
  ASSERT_EQ(recordings.size(), 2u);
  EXPECT_EQ(test::ReadFile(recordings[0]), Samples(1.0, kickoff)) << "the Kickoff first";
  EXPECT_EQ(test::ReadFile(recordings[1]), Samples(0.2, appStart)) << "then the AppStart";
  StartupAnimation::Wait();  // the core's at shutdown: lets the AppStart player go
}

// Wait's deadline is 10 s; a Kickoff of 30 s outlasts it. The thread is
// asked to stop and ends long before the Kickoff would have: its last
// steps (the device closed, the window gone) follow the grace Wait gives
// it, and on a busy machine they take their time, so the bound is the
// Kickoff's middle, not the grace.
TEST_F(StartupAnimationTest, WaitStopsAThirtySecondKickoffAtItsDeadline) {
  const wxString kickoffPath = WriteWave("long-kickoff.wav", 30.0, test::Pattern(4096));
  ASSERT_TRUE(StartupAnimation::Initial());
  Log::GetInstance().SetLogLevel(LOG::WARNING);
  ::testing::internal::CaptureStdout();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(StartupAnimation::Start(false, 0, 0, kickoffPath, wxString()));
  std::string thread;
  EXPECT_TRUE(PollUntil([&] { return !(thread = BootThread()).empty(); },
                        [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }, 5));
  StartupAnimation::Wait();
  const auto waited = std::chrono::steady_clock::now() - start;
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_GE(waited, 10s);
  EXPECT_LT(waited, 11s) << "Wait waits 10 s and then at most 500 ms";
  EXPECT_NE(log.find("Cannot close animation thread normally."), std::string::npos) << log;
  const auto left = start + 20s - std::chrono::steady_clock::now();
  EXPECT_TRUE(PollUntil([&] { return !std::filesystem::exists(thread); },
                        [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); },
                        std::max(0.0, std::chrono::duration<double>(left).count())))
      << "the thread runs on after the deadline";
}

}  // namespace
}  // namespace Helvar
