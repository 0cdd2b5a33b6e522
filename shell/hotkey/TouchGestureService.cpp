#include "shell/hotkey/TouchGestureService.h"

#include <memory>

#include "helvar/Event.h"
#include "helvar/Log.h"
#include "platform/touch/TouchWatcher.h"
#include "shell/hotkey/LauncherLink.h"
#include "shell/touch/TouchSwipes.h"

namespace Helvar {

namespace {

constexpr int kStopTimeoutMs = 10000;

class TouchHandler final : public UncountedEventHandler {
 public:
  HLVRESULT HandleEvent(Event& event) override { return LauncherLink::HandleShowEvent(event); }
};

TouchHandler touchHandler;

struct Service {
  hlv::platform::TouchWatcher watcher;
  // Also while the server offers no touch input and no thread runs.
  bool started = false;
};

Service& TheService() {
  static Service service;
  return service;
}

void LogLine(LOG::LEVEL level, const wchar_t* text) { Log::GetInstance().Message(level, Log::TAG_CORE, text); }

}  // namespace

bool TouchGestureService::Start() {
  LogLine(LOG::INFORMATION, L"Starting touch gesture service...");
  Service& service = TheService();
  if (service.started) {
    LogLine(LOG::WARNING, L"Touch gesture service already started.");
    return true;
  }
  // Owned by the thread's handler: used on the service thread only.
  auto swipes = std::make_shared<TouchSwipes>();
  const auto started = service.watcher.Start(
      "TouchServiceThr",
      [swipes](const hlv::platform::TouchFrame& frame, const hlv::platform::ScreenGeometry& screen) {
        // A request that cannot be queued is dropped with its swipe.
        if (swipes->Feed(frame, screen)) LauncherLink::QueueShow(&touchHandler);
      },
      // The thread then ends, and the service counts as started until Stop.
      [] { LogLine(LOG::WARNING, L"Cannot register touch message."); });
  if (started == hlv::platform::TouchWatcher::Started::kNoConnection) {
    LogLine(LOG::ERROR, L"Touch gesture service not started.");
    return false;
  }
  service.started = true;
  LogLine(LOG::INFORMATION, L"Touch gesture service started.");
  return true;
}

void TouchGestureService::Stop() {
  LogLine(LOG::INFORMATION, L"Stopping touch gesture service...");
  Service& service = TheService();
  if (!service.started) return;
  service.started = false;
  // A thread that found no touch input has ended already: there is nothing
  // to close.
  if (!service.watcher.Stop(kStopTimeoutMs)) LogLine(LOG::WARNING, L"Cannot close touch service thread normally.");
}

bool TouchGestureService::Running() { return TheService().started; }

}  // namespace Helvar
