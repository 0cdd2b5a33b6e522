#include "shell/hotkey/HookThread.h"

#include <memory>
#include <new>

#include "helvar/Event.h"
#include "helvar/EventManager.h"
#include "helvar/Log.h"
#include "shell/hotkey/GestureProcedures.h"
#include "shell/hotkey/LauncherLink.h"

namespace Helvar {

namespace {

constexpr int kStopTimeoutMs = 10000;

class GestureHandler final : public UncountedEventHandler {
 public:
  HLVRESULT HandleEvent(Event& event) override {
    if (event.type != EVENT::GESTURE) return LauncherLink::HandleShowEvent(event);
    hlv::platform::SendSyntheticLeftRelease();
    return 0;
  }
};

GestureHandler gestureHandler;

// Hook thread. A record that cannot be queued is dropped (the event manager
// frees it) with its gesture.
void QueueGestureEvent() {
  EventManager* events = EventManager::GetInstance();
  if (!events) return;
  if (Event* event = new (std::nothrow) Event(EVENT::GESTURE, 40)) events->QueueEvent(&gestureHandler, event);
}

}  // namespace

IEventHandler& HookThread::GestureEventHandler() { return gestureHandler; }

bool HookThread::Start(std::int32_t gestureType, const std::atomic<std::int32_t>& distance) {
  // Owned by the thread's handler: used on the hook thread only.
  auto procedures = std::make_shared<GestureProcedures>(gestureType);
  return hook_.Start([procedures, &distance](const hlv::platform::RawButton& button) {
    const GestureOutcome outcome =
        procedures->Feed({button.press, button.button, button.y, button.synthetic}, distance.load());
    if (outcome.sendLeftRelease) QueueGestureEvent();
    if (outcome.showLauncher) LauncherLink::QueueShow(&gestureHandler);
  });
}

void HookThread::Stop() {
  if (!hook_.Stop(kStopTimeoutMs))
    Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, L"Cannot close hook thread normally.");
}

}  // namespace Helvar
