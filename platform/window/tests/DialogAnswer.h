#pragma once
// Answers a modal dialog of the test's own process from beside its modal
// loop.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hlv::platform::testing {

// While it lives, answers every shown window titled `title`, again and
// again, on a thread of its own: made before the call that runs the dialog
// modally and destroyed after it returned, it answers however late the
// dialog shows and whatever key is lost. A dialog of an earlier call still
// on the screen does not end it, and neither does a search that failed
// because some window went away meanwhile.
class DialogAnswer {
 public:
  // One xdotool command, as its arguments, sent after the window was given
  // the focus: {"key", "Return"}, {"type", "--delay", "30", "a.txt"}.
  using Command = std::vector<std::string>;

  // Presses `key` (an xdotool key name).
  DialogAnswer(const std::string& title, const std::string& key);
  // Sends `commands` in order, the window focused again before each (xdotool
  // reads every word after `type` as text, so a typed text ends its command).
  // Each try must stand alone, as a lost key makes the next one start over:
  // what it types replaces the field's text rather than adding to it. A try
  // is repeated `pause` after the previous one ended while the window stays.
  DialogAnswer(const std::string& title, std::vector<Command> commands,
               std::chrono::milliseconds pause = std::chrono::milliseconds(300));
  ~DialogAnswer();
  DialogAnswer(const DialogAnswer&) = delete;
  DialogAnswer& operator=(const DialogAnswer&) = delete;

 private:
  void Answer(const std::string& title, const std::vector<Command>& commands, std::chrono::milliseconds pause);

  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace hlv::platform::testing
