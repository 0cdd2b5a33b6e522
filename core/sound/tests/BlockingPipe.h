#pragma once
// A named pipe that nobody writes to: whoever opens it waits until a writer
// comes. A test hands it to code that must read on another thread and sees
// whether the caller came back before the pipe was opened.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Helvar::test {

// Runs `call` with a pipe at `path` (made here, removed after). True when
// `call` returned before anything opened the pipe; when `call` itself opens
// it, the writer comes after a generous wait so that `call` can end, and
// the result is false. A reader that refuses the pipe never opens it: the
// writer then gives up instead of waiting for it.
inline bool ReturnsBeforeThePipeIsOpened(const std::string& path, const std::function<void()>& call) {
  if (mkfifo(path.c_str(), 0600) != 0) return false;
  std::mutex lock;
  std::condition_variable changed;
  bool returned = false;
  bool returnedFirst = false;
  std::thread writer([&] {
    {
      std::unique_lock<std::mutex> guard(lock);
      returnedFirst = changed.wait_for(guard, std::chrono::seconds(20), [&] { return returned; });
    }
    // Gives a reader waiting in its open an empty file.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        close(fd);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  call();
  {
    std::lock_guard<std::mutex> guard(lock);
    returned = true;
  }
  changed.notify_all();
  writer.join();
  unlink(path.c_str());
  return returnedFirst;
}

}  // namespace Helvar::test
