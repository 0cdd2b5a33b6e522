#pragma once
// A thread of its own that reads X events from a connection of its own, as
// the desktop-wide input watchers need (gesture hook, touch service): they
// see input whatever window has it, and never touch the toolkit's
// connection from another thread. The thread opens its connection and
// selects its events itself, so the caller waits for none of those round
// trips; it sleeps in poll on the connection and a stop eventfd, so it
// costs nothing while no selected event comes.
#include <cstdint>
#include <functional>
#include <memory>

struct _XDisplay;
union _XEvent;

namespace hlv::platform {

class XEventThread {
 public:
  // Selects the events the thread is to read, on the thread before its
  // first read; false when the server lacks what they need (the thread
  // then ends).
  using Watch = std::function<bool(_XDisplay*)>;
  // Runs on the thread for each event read, in order.
  using Handler = std::function<void(_XDisplay*, _XEvent&)>;
  // Runs on the thread when it cannot connect or `watch` refuses, just
  // before it ends.
  using Refused = std::function<void()>;

  enum class Started { kRunning, kNoConnection };
  enum class Stopped {
    kEnded,         // it ended on the request (or nothing ran)
    kNeverWatched,  // it had ended on its own: no connection, or `watch` refused
    kLeftRunning,   // it did not end in time and ends on its own later
  };

  XEventThread() = default;
  ~XEventThread();  // stops the thread
  XEventThread(const XEventThread&) = delete;
  XEventThread& operator=(const XEventThread&) = delete;

  // Starts the thread, which connects to the toolkit's display, lets
  // `watch` select on its connection, takes the name `name` once it
  // watches and then reads. UI thread only. kNoConnection when there is no
  // X display or no thread could start; then nothing runs.
  Started Start(const char* name, Watch watch, Handler handler, Refused refused = {});
  // Wakes the thread and waits for it at most `timeout_ms`; a thread that
  // does not end in time is left to end on its own and free what it uses.
  // UI thread only.
  Stopped Stop(int timeout_ms);
  bool Running() const { return static_cast<bool>(state_); }
  // The running thread's selection is in place: every selected event from
  // now on reaches the handler. False before, and once it could not watch.
  bool Watching() const;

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
