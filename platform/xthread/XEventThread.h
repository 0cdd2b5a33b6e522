#pragma once
// A thread of its own that reads X events from a connection of its own, as
// the desktop-wide input watchers need (gesture hook, touch service): they
// see input whatever window has it, and never touch the toolkit's
// connection from another thread. The thread sleeps in poll on the
// connection and a stop eventfd, so it costs nothing while no selected
// event comes.
#include <cstdint>
#include <functional>
#include <memory>

struct _XDisplay;
union _XEvent;

namespace hlv::platform {

class XEventThread {
 public:
  // Selects the events the thread is to read, on the caller's thread before
  // the thread begins; false when the server lacks what they need.
  using Watch = std::function<bool(_XDisplay*)>;
  // Runs on the thread for each event read, in order.
  using Handler = std::function<void(_XDisplay*, _XEvent&)>;

  enum class Started { kRunning, kNoConnection, kNotWatching };

  XEventThread() = default;
  ~XEventThread();  // stops the thread
  XEventThread(const XEventThread&) = delete;
  XEventThread& operator=(const XEventThread&) = delete;

  // Opens a connection to the toolkit's display, lets `watch` select on it
  // and starts the thread, named `name`. UI thread only. kNoConnection when
  // there is no X display (or no thread could start), kNotWatching when
  // `watch` refused; in both cases nothing runs.
  Started Start(const char* name, const Watch& watch, Handler handler);
  // Wakes the thread and waits for it at most `timeout_ms`; a thread that
  // does not end in time is left to end on its own and free what it uses
  // (false). UI thread only.
  bool Stop(int timeout_ms);
  bool Running() const { return static_cast<bool>(state_); }

  // Events the running thread has read from its connection since Start.
  std::uint64_t EventCount() const;
  // The kernel id of the running thread (for its CPU time); 0 when none
  // runs or it has not begun yet.
  int ThreadId() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The toolkit's own X connection, null without one. UI thread only.
_XDisplay* ToolkitDisplay();

}  // namespace hlv::platform
