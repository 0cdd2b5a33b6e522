// The animation timer on the real toolkit loop: a 10 ms toolkit timer that
// delivers at least 80 ticks a second while a listener is listed, and no tick
// once the last one has left. The rate is held to only while the machine has
// a processor to spare: with more runnable work than processors (a parallel
// test run on a small machine) no process is promised its ticks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <thread>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/stopwatch.h>

#include "helvar/ui/TimerListener.h"

namespace Helvar {
namespace UI {
namespace {

// The GTK toolkit on the display the test runner set up; started only when
// the tests run (listing them needs no display).
class GuiToolkit : public ::testing::Environment {
 public:
  void SetUp() override {
    wxApp::SetInstance(new wxApp());
    static char name[] = "ui_timers_gui_tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display";
    started_ = true;
    ASSERT_TRUE(wxTheApp->CallOnInit());
    // Warnings go to the test output, never into a message box.
    delete wxLog::SetActiveTarget(new wxLogStderr());
  }
  void TearDown() override {
    if (!started_) return;
    wxTheApp->OnExit();
    wxEntryCleanup();
  }

 private:
  bool started_ = false;
};

::testing::Environment* const g_toolkit = ::testing::AddGlobalTestEnvironment(new GuiToolkit);

// Counts the toolkit's notifications, listeners or not.
class CountingTimer final : public AnimatorTimer {
 public:
  void Notify() override {
    ++notifications;
    AnimatorTimer::Notify();
  }
  int notifications = 0;
};

// Ends the loop after `ms` of ticks.
class Listener final : public TimerListener {
 public:
  Listener(wxEventLoopBase& loop, long ms) : loop_(loop), ms_(ms) { watch.Start(); }
  void OnTimer(int) override {
    ++ticks;
    if (watch.Time() >= ms_) loop_.Exit();
  }
  int ticks = 0;
  wxStopWatch watch;

 private:
  wxEventLoopBase& loop_;
  long ms_;
};

class Alarm final : public wxTimer {
 public:
  explicit Alarm(wxEventLoopBase& loop) : loop_(loop) {}
  void Notify() override { loop_.Exit(); }

 private:
  wxEventLoopBase& loop_;
};

TEST(RealAnimatorTimer, TicksEvery10MsWhileListenedToAndStopsWithTheLastListener) {
  CountingTimer timer;
  wxGUIEventLoop loop;
  Listener listener(loop, 1000);
  ASSERT_TRUE(timer.AddListener(&listener));
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(timer.GetInterval(), 10);
  loop.Run();
  const long elapsed = listener.watch.Time();
  const double ticksPerSecond = listener.ticks * 1000.0 / elapsed;
  EXPECT_GE(listener.ticks, 10) << listener.ticks << " ticks in " << elapsed << " ms";
  double load = 0;
  if (getloadavg(&load, 1) == 1 && load < std::thread::hardware_concurrency())
    EXPECT_GE(ticksPerSecond, 80.0) << listener.ticks << " ticks in " << elapsed << " ms";
  else
    std::printf("load %.1f on %u processors: %.1f ticks a second, rate not held to\n", load,
                std::thread::hardware_concurrency(), ticksPerSecond);
  RecordProperty("ticks_per_second", static_cast<int>(ticksPerSecond));

  ASSERT_TRUE(timer.RemoveListener(&listener));
  EXPECT_FALSE(timer.IsRunning());
  const int before = timer.notifications;
  Alarm alarm(loop);
  alarm.StartOnce(200);
  loop.Run();
  EXPECT_EQ(timer.notifications, before);
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
