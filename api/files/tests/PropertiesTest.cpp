// File properties through a stand-in file manager on a private session bus.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "helvar/api/HostServices.h"
#include "platform/files/tests/TempFolder.h"

extern char** environ;

namespace Helvar {
namespace {

// Returns -1 when the program cannot be started. The child gets the current environment, so
// variables it needs must be set before this call.
pid_t Start(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  // The argument list must end with a null pointer.
  args.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0 ? pid : -1;
}

void Stop(pid_t pid) {
  // -1 marks a process that never started; passed to kill, it would signal every process this one
  // may reach.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // Waits until the process has ended, so no zombie is left.
  waitpid(pid, nullptr, 0);
}

// Looks every 10 ms and gives up after 20 seconds.
bool WaitFor(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!TempFolder::Exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class PropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string socket = folder_.path() + "/bus";
    bus_ = Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + socket});
    ASSERT_GT(bus_, 0);
    ASSERT_TRUE(WaitFor(socket)) << "the private bus did not start";
    // Set before any file manager starts, as that process inherits the address.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
  }
  void TearDown() override {
    // Both processes end here, before folder_ with their socket and files is destroyed.
    Stop(manager_);
    Stop(bus_);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  void StartFileManager() {
    manager_ = Start({"/usr/bin/python3", std::string(std::getenv("HLV_SOURCE_DIR")) +
                                              "/api/files/tests/fake_file_manager.py",
                      Path("record"), Path("ready")});
    ASSERT_GT(manager_, 0);
    ASSERT_TRUE(WaitFor(Path("ready"))) << "the file manager did not take its name";
  }
  std::string Path(const std::string& name) const { return folder_.path() + "/" + name; }

  TempFolder folder_;
  pid_t bus_ = -1;
  pid_t manager_ = -1;
};

TEST_F(PropertiesTest, TheFileManagerReceivesTheFileUri) {
  StartFileManager();
  TempFolder::Write(Path("my file#1.txt"), "x");
  EXPECT_TRUE(PrivateFilePropertiesDialog(nullptr, wxString::FromUTF8(Path("my file#1.txt").c_str())));
  // The URI must be escaped: a space becomes %20 and "#" becomes %23, since a bare "#" would begin
  // a fragment.
  EXPECT_EQ(TempFolder::Read(Path("record")), "file://" + folder_.path() + "/my%20file%231.txt\n");
}

TEST_F(PropertiesTest, WithoutAFileManagerOrBusItIsFalse) {
  TempFolder::Write(Path("a.txt"), "x");
  // The bus runs, but no file manager was started on it.
  EXPECT_FALSE(PrivateFilePropertiesDialog(nullptr, wxString::FromUTF8(Path("a.txt").c_str())));
  // No socket exists at this path, so now the connection itself fails.
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + Path("no-bus")).c_str(), 1);
  EXPECT_FALSE(PrivateFilePropertiesDialog(nullptr, wxString::FromUTF8(Path("a.txt").c_str())));
}

}  // namespace
}  // namespace Helvar
