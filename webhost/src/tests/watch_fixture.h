// A page with the runtime over a fresh temporary folder, and ways to wait
// for what the loop thread sends back: the fixture of the watch tests.
#pragma once

#include "page_fixture.h"

#include "src/environment.h"
#include "src/handle_wrap.h"
#include "src/loop_thread.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

// Script helpers: FSEvent, errname, and record(status, event[, filename])
// pushing "status event[ filename]" onto events.
class WatchTest : public PageTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/webhost-watch-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    folder_ = pattern;
    page_ = Open("file://" + folder_ + "/page.html");
    Run("cvjs");
    environment_ = FindEnvironment(page_);
    ASSERT_NE(nullptr, environment_);
    Run("var FSEvent = cvjs.process.binding('fs_event_wrap').FSEvent;"
        "var errname = cvjs.process.binding('uv').errname;"
        "var events = [];"
        "function record(status, event, filename) {"
        "  events.push(status + ' ' + event + (arguments.length > 2 ? ' ' + filename : ''));"
        "}");
  }

  void TearDown() override {
    std::system(("rm -rf '" + folder_ + "'").c_str());
  }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  static void Write(const std::string& path, const std::string& text) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(static_cast<ssize_t>(text.size()), write(fd, text.data(), text.size()));
    close(fd);
  }

  // Runs renderer tasks until done() holds or the time is up; the default
  // time only turns a missing event into a failure instead of a hang.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      renderer_.RunPendingTasks();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  bool RunUntilScript(const std::string& condition) {
    return RunUntil([&] { return Run(condition) == "true"; });
  }
  bool RunUntilFreed() {
    return RunUntil([] { return LoopHandleWrapCount() == 0; });
  }

  // Waits until the loop thread has run everything posted so far.
  static void DrainLoopThread() {
    std::atomic<bool> reached{false};
    LoopThread::Get()->Post(base::Bind([&reached] { reached.store(true); }));
    while (!reached.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // How many handles the loop thread's loop holds, its own wake-ups
  // included (counted on the loop thread).
  static int LoopHandles() {
    std::atomic<int> count{-1};
    LoopThread::Get()->Post(base::Bind([&count] {
      int handles = 0;
      uv_walk(LoopThread::Get()->loop(), [](uv_handle_t*, void* n) { ++*static_cast<int*>(n); },
              &handles);
      count.store(handles);
    }));
    while (count.load() < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return count.load();
  }

  std::string folder_;
  CefRefPtr<CefV8Context> page_;
  CefRefPtr<Environment> environment_;
};
