#pragma once
// Answers a modal dialog of the test's own process from beside its modal
// loop.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace hlv::platform::testing {

// While it lives, presses `key` (an xdotool key name) in every shown window
// titled `title`, again and again, on a thread of its own: made before the
// call that runs the dialog modally and destroyed after it returned, it
// answers however late the dialog shows and whatever key is lost. A dialog
// of an earlier call still on the screen does not end it, and neither does
// a search that failed because some window went away meanwhile.
class DialogAnswer {
 public:
  DialogAnswer(const std::string& title, const std::string& key);
  ~DialogAnswer();
  DialogAnswer(const DialogAnswer&) = delete;
  DialogAnswer& operator=(const DialogAnswer&) = delete;

 private:
  void Answer(const std::string& title, const std::string& key);

  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace hlv::platform::testing
