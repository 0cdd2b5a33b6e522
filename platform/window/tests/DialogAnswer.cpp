#include "platform/window/tests/DialogAnswer.h"

#include <chrono>
#include <sstream>

#include "platform/window/tests/XSession.h"

namespace hlv::platform::testing {

DialogAnswer::DialogAnswer(const std::string& title, const std::string& key)
    : thread_([this, title, key] { Answer(title, key); }) {}

DialogAnswer::~DialogAnswer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void DialogAnswer::Answer(const std::string& title, const std::string& key) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!done_) {
    lock.unlock();
    std::istringstream ids(SearchWindows({"--onlyvisible", "--name", "^" + title + "$"}));
    // The focus first: XTEST keys go where the focus is. A window gone
    // meanwhile only ends that xdotool with an X error, kept quiet here.
    std::string errors;
    for (std::string id; ids >> id;) ProgramOutput({"xdotool", "windowfocus", "--sync", id, "key", key}, &errors);
    lock.lock();
    wake_.wait_for(lock, std::chrono::milliseconds(300), [this] { return done_; });
  }
}

}  // namespace hlv::platform::testing
