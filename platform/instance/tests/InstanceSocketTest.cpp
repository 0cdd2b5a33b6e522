// The single-instance channel with real sockets in a fresh folder; the
// listener's side runs on this thread's default GLib context, the second
// start's side on a thread of its own, as the two processes would.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>

#include "platform/files/tests/TempFolder.h"
#include "platform/instance/InstanceFolder.h"
#include "platform/instance/InstanceSocket.h"

namespace fs = std::filesystem;
using hlv::platform::InstanceListener;
using hlv::platform::RequestShow;
using hlv::platform::ShowAnswer;

namespace {

// gtest builds a new fixture, and with it folder_, for each test. An empty folder path ends SetUp
// before path_ could point at the root folder.
class InstanceSocket : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    path_ = folder_.path() + "/zaq-utils.socket";
  }

  // Runs the default context until `future` is ready (generous deadline).
  template <typename T>
  T Await(std::future<T>& future) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The listener works only while this context runs, so the loop turns it without blocking and
    // looks at the future in between; a plain get would leave the request unserved.
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline)
      g_main_context_iteration(nullptr, FALSE), g_usleep(1000);
    return future.get();
  }

  // RequestShow blocks, so it needs a thread of its own while this one runs the listener; on a
  // single thread it could only time out.
  std::future<ShowAnswer> AskLater(int timeoutMs = 2000) {
    return std::async(std::launch::async, [this, timeoutMs] { return RequestShow(path_, timeoutMs); });
  }

  // A socket file bound and then abandoned, as a killed program leaves it.
  void LeaveStaleSocket() {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path_.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing does not remove the file, so a connection to it is now refused.
    close(fd);
    ASSERT_TRUE(fs::exists(path_));
  }

  TempFolder folder_;
  std::string path_;
};

TEST_F(InstanceSocket, AShowRequestRunsTheHandlerOnceAndIsAnswered) {
  InstanceListener listener;
  std::string error;
  int shown = 0;
  // ++shown > 0 counts the call and is true, so the handler also accepts.
  ASSERT_TRUE(listener.Start(path_, [&] { return ++shown > 0; }, error)) << error;
  auto answer = AskLater();
  EXPECT_EQ(Await(answer), ShowAnswer::kAnswered);
  EXPECT_EQ(shown, 1);
}

TEST_F(InstanceSocket, AHandlerThatRefusesGivesNoAnswer) {
  InstanceListener listener;
  std::string error;
  ASSERT_TRUE(listener.Start(path_, [] { return false; }, error)) << error;
  auto answer = AskLater();
  // Serve ends without writing and the connection is closed, so the result comes from the end of
  // the stream and not from the timeout.
  EXPECT_EQ(Await(answer), ShowAnswer::kNoAnswer);
}

TEST_F(InstanceSocket, NoSocketAndAStaleSocketMeanNobodyListens) {
  // No context needs to run here: both connections fail at once, with ENOENT and then
  // ECONNREFUSED.
  EXPECT_EQ(RequestShow(path_, 2000), ShowAnswer::kNoListener) << "no file";
  LeaveStaleSocket();
  EXPECT_EQ(RequestShow(path_, 2000), ShowAnswer::kNoListener) << "stale file";
}

TEST_F(InstanceSocket, AStaleSocketIsReplacedAndALiveOneIsNot) {
  LeaveStaleSocket();
  InstanceListener first;
  std::string error;
  ASSERT_TRUE(first.Start(path_, [] { return true; }, error)) << error;
  InstanceListener second;
  // The trial connection in Start succeeds from the backlog of first, although first has not
  // accepted it yet. Await below lets first drop that closed peer and serve the real request.
  EXPECT_FALSE(second.Start(path_, [] { return true; }, error));
  EXPECT_NE(error.find("another program"), std::string::npos) << error;
  auto answer = AskLater();
  EXPECT_EQ(Await(answer), ShowAnswer::kAnswered) << "the first still listens";
}

TEST_F(InstanceSocket, StopRemovesTheSocketFileAndTheSocketIsPrivate) {
  InstanceListener listener;
  std::string error;
  ASSERT_TRUE(listener.Start(path_, [] { return true; }, error)) << error;
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;
  listener.Stop();
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_FALSE(listener.IsListening());
}

TEST_F(InstanceSocket, APeerThatSendsSomethingElseOrNothingIsDroppedUnserved) {
  InstanceListener listener;
  std::string error;
  int shown = 0;
  ASSERT_TRUE(listener.Start(path_, [&] { return ++shown > 0; }, error)) << error;
  // Three ways to fail: a complete but wrong line, 100 bytes that pass the 64-byte limit without a
  // line end, and silence, which lasts for the full 2000 ms deadline.
  for (const std::string& sent : {std::string("hide\n"), std::string(100, 'x'), std::string()}) {
    auto closed = std::async(std::launch::async, [&] {
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strcpy(address.sun_path, path_.c_str());
      if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return std::string("no connect");
      if (!sent.empty()) send(fd, sent.data(), sent.size(), MSG_NOSIGNAL);
      char buffer[8];
      const ssize_t got = recv(fd, buffer, sizeof buffer, 0);  // the listener's close ends this
      close(fd);
      // The end of the stream and a receive error both become the empty string, while "no connect"
      // stays visible to the check.
      return got <= 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(got));
    });
    EXPECT_EQ(Await(closed), "") << "sent \"" << sent << "\"";
  }
  EXPECT_EQ(shown, 0);
}

TEST_F(InstanceSocket, AListenerThatNeverAnswersTimesOut) {
  // Listening, but nobody accepts: the connection succeeds and stays silent.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path_.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(fd, 1), 0);
  const auto start = std::chrono::steady_clock::now();
  // With no bytes coming, poll waits out the 200 ms; the bound of 190 below leaves room for
  // rounding to whole milliseconds.
  EXPECT_EQ(RequestShow(path_, 200), ShowAnswer::kNoAnswer);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));
  close(fd);
}

TEST(InstanceFolder, TheRuntimeFolderWinsAndTheTmpFolderMustBeOurs) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  // Copied because setenv may invalidate the pointer from getenv; afterwards saved only tells
  // whether the variable was set.
  const std::string restore = saved ? saved : "";
  std::string folder, error;
  // The folder need not exist, since InstanceFolder returns the variable's value unchecked.
  setenv("XDG_RUNTIME_DIR", "/run/user/somewhere", 1);
  ASSERT_TRUE(hlv::platform::InstanceFolder(folder, error)) << error;
  EXPECT_EQ(folder, "/run/user/somewhere");

  unsetenv("XDG_RUNTIME_DIR");
  const std::string own = "/tmp/zaq-utils-" + std::to_string(getuid());
  ASSERT_TRUE(hlv::platform::InstanceFolder(folder, error)) << error;
  EXPECT_EQ(folder, own);
  struct stat info {};
  ASSERT_EQ(lstat(own.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 077, 0u);

  // Opened to others (as someone else's folder would be): refused.
  ASSERT_EQ(chmod(own.c_str(), 0777), 0);
  EXPECT_FALSE(hlv::platform::InstanceFolder(folder, error));
  EXPECT_NE(error.find("not a private folder"), std::string::npos) << error;
  // The folder is the real one in /tmp and outlasts the test; left at 0777 it would be refused on
  // the next call.
  chmod(own.c_str(), 0700);
  if (saved) setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
}

}  // namespace
