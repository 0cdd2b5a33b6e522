#pragma once
// The hook thread: the platform's button events fed to the gesture
// procedures, their outcome handed to the UI thread as queued events.
#include <atomic>
#include <cstdint>

#include "platform/gesture/GestureHook.h"

namespace Helvar {

class IEventHandler;

class HookThread {
 public:
  bool Start(std::int32_t gestureType, const std::atomic<std::int32_t>& distance);
  // Waits for the thread at most 10 s; one that does not end is logged
  // ("Cannot close hook thread normally.") and left to end on its own.
  void Stop();
  bool Running() const { return hook_.Running(); }

  std::uint64_t EventCount() const { return hook_.EventCount(); }
  int ThreadId() const { return hook_.ThreadId(); }

  // Receives the thread's queued events on the UI thread: the gesture event
  // sends the synthetic left release, anything else goes to the launcher.
  static IEventHandler& GestureEventHandler();

 private:
  hlv::platform::GestureHook hook_;
};

}  // namespace Helvar
