#include "helvar/StartupAnimation.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "core/sound/WavePlayer.h"
#include "helvar/Log.h"
#include "platform/bootwindow/StartupWindow.h"
#include "shell/boot/BootThread.h"

namespace Helvar {

namespace {

constexpr auto kDeadline = std::chrono::milliseconds(10000);
// What a thread asked to stop at the deadline is given to end.
constexpr auto kGrace = std::chrono::milliseconds(500);

// Shared by the thread and the holder: a thread left to end on its own
// keeps it alive.
struct Run {
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable changed;
  bool over = false;  // nothing shown any more; the thread releases its scene

  void Over() {
    std::lock_guard<std::mutex> lock(mutex);
    over = true;
    changed.notify_all();
  }
  bool WaitOver(std::chrono::milliseconds patience) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, patience, [this] { return over; });
  }
};

// A thread whose animation is over and which releases its scene while the
// program goes on; joined before the next one starts, by the core's Wait at
// shutdown, or at the latest when the process ends.
struct Finishing {
  std::thread thread;
  void Join() {
    if (thread.joinable()) thread.join();
  }
  ~Finishing() { Join(); }
} finishing;

struct Holder {
  std::thread thread;
  std::shared_ptr<Run> run;
};

Holder* holder = nullptr;

// The AppStart sound plays on beside the program; its player is the boot
// module's, outside the holder.
std::mutex appStartMutex;
std::unique_ptr<WavePlayer> appStartPlayer;

void StartAppStart(const wxString& path) {
  std::lock_guard<std::mutex> lock(appStartMutex);
  if (appStartPlayer) appStartPlayer->Unload();
  appStartPlayer = std::make_unique<WavePlayer>(SOUND::TYPE{}, L"AppStart", L"");
  bool warned = false;
  if (appStartPlayer->Load(path)) appStartPlayer->Play(TheBootSeams().soundDevice, warned);
}

void LogLine(LOG::LEVEL level, const wchar_t* text) { Log::GetInstance().Message(level, Log::TAG_CORE, text); }

class StartupAnimationCoreSteps final : public StartupAnimationSteps {
 public:
  bool Initial() override { return StartupAnimation::Initial(); }
  void Start(bool layered, std::int32_t stereo, std::int32_t adapter, const wxString& kickoffSound,
             const wxString& appStartSound) override {
    StartupAnimation::Start(layered, stereo, adapter, kickoffSound, appStartSound);
  }
  void Wait() override { StartupAnimation::Wait(); }
};

}  // namespace

bool StartupAnimation::Initial() {
  if (!holder) holder = new (std::nothrow) Holder;
  return holder != nullptr;
}

bool StartupAnimation::Start(bool layered, std::int32_t stereo, std::int32_t adapter, const wxString& kickoffSound,
                             const wxString& appStartSound) {
  if (!holder || holder->run) return false;
  BootRequest request{layered, stereo, static_cast<std::uint32_t>(adapter), kickoffSound, appStartSound,
                      hlv::platform::StartupWindow::ToolkitDisplayName()};
  auto run = std::make_shared<Run>();
  finishing.Join();
  try {
    holder->thread = std::thread(
        [run, request] { RunBootAnimation(request, run->stop, StartAppStart, [run] { run->Over(); }); });
  } catch (const std::system_error&) {
    return false;
  }
  holder->run = std::move(run);
  return true;
}

void StartupAnimation::Wait() {
  if (!holder) {
    // After the animation was waited for: the core is shutting down.
    finishing.Join();
    std::lock_guard<std::mutex> lock(appStartMutex);
    appStartPlayer.reset();
    return;
  }
  LogLine(LOG::DEBUG, L"Waiting for startup animation to finish...");
  if (holder->run) {
    bool over = holder->run->WaitOver(kDeadline);
    if (!over) {
      LogLine(LOG::WARNING, L"Cannot close animation thread normally.");
      holder->run->stop = true;
      over = holder->run->WaitOver(kGrace);
    }
    if (over) {
      finishing.thread = std::move(holder->thread);
    } else {
      holder->thread.detach();
    }
  }
  {
    std::lock_guard<std::mutex> lock(appStartMutex);
    if (appStartPlayer) appStartPlayer->Reap();
  }
  delete holder;
  holder = nullptr;
}

StartupAnimationSteps& StartupAnimation::CoreSteps() {
  static StartupAnimationCoreSteps steps;
  return steps;
}

}  // namespace Helvar
