/*
 * Runs a background thread that searches the display's window tree by title and drives each match
 * through xdotool. The constructor starts the thread, which repeats search, answer and pause until
 * the destructor sets done_ under the mutex, wakes it and joins it. The search uses an X
 * connection opened by the thread itself.
 */
#include "platform/window/tests/DialogAnswer.h"

#include <xcb/xcb.h>

#include <algorithm>

#include "platform/window/tests/WindowTree.h"
#include "platform/window/tests/XSession.h"

namespace hlv::platform::testing {

DialogAnswer::DialogAnswer(const std::string& title, const std::string& key)
    : DialogAnswer(title, {{"key", key}}) {}

DialogAnswer::DialogAnswer(const std::string& title, std::vector<Command> commands, std::chrono::milliseconds pause)
    : thread_([this, title, commands = std::move(commands), pause] { Answer(title, commands, pause); }) {}

DialogAnswer::~DialogAnswer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void DialogAnswer::Answer(const std::string& title, const std::vector<Command>& commands,
                          std::chrono::milliseconds pause) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::unique_lock<std::mutex> lock(mutex_);
  while (!done_) {
    // Released during the search and the commands, so the destructor can set done_ meanwhile; its
    // join still waits for the round under way.
    lock.unlock();
    // The focus first: XTEST keys go where the focus is. A window gone
    // meanwhile only ends that xdotool with an X error, kept quiet here.
    std::string errors;
    if (!xcb_connection_has_error(connection))
      for (const TreeWindow& window : WalkWindowTree(connection)) {
        if (!window.viewable || std::find(window.titles.begin(), window.titles.end(), title) == window.titles.end())
          continue;
        for (const Command& command : commands) {
          std::vector<std::string> argv{"xdotool", "windowfocus", "--sync", std::to_string(window.id)};
          // With window id 42 and {"key", "Return"} this runs: xdotool windowfocus --sync 42 key
          // Return.
          argv.insert(argv.end(), command.begin(), command.end());
          ProgramOutput(argv, &errors);
        }
      }
    lock.lock();
    // The predicate is tested before sleeping, so a notify sent during the search is not lost.
    wake_.wait_for(lock, pause, [this] { return done_; });
  }
  xcb_disconnect(connection);
}

}  // namespace hlv::platform::testing
