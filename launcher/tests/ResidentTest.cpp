// zaq-utils stays up after start-up with its launcher window, and ends
// through the launcher's close: the window manager's close request, the
// theme's question (which takes the keyboard) kept by Escape, then
// answered Yes by Return, the core shut down, a clean exit; ends cleanly
// on SIGTERM after keeping aside a layout it could not read; and is held
// neither at the start nor at the end by named pipes given as its files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/tests/LauncherOnScreen.h"
#include "platform/window/tests/XSession.h"

namespace {

namespace fs = std::filesystem;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RequestClose;
using hlv::platform::testing::RunProgram;

class Resident : public LauncherOnScreen {
 protected:
  void Start() {
    Spawn();  // with the pictures: the question's buttons are pictures
  }
};

TEST_F(Resident, RunsUntilTheLauncherIsClosed) {
  Start();
  unsigned long launcher = 0;
  ASSERT_TRUE(WaitUntil([&] { return Ended() || (launcher = FindWindow("ZAQ Utils - Launcher")) != 0; }));
  ASSERT_FALSE(Ended()) << Output();
  // Start-up is done once a second start could reach the program.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Socket()); })) << Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(Ended()) << "the program stays up after start-up";

  // The theme's Yes/No box asks, and takes the keyboard as it opens:
  // Escape leaves the program running, Return answers Yes. Each key is
  // typed until its effect shows.
  auto typeUntil = [&](const char* key, auto done) {
    return WaitUntil([&] {
      if (done()) return true;
      RunProgram({"xdotool", "key", key});
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      return done();
    });
  };
  auto question = [] { return FindWindow("Message Box Window") != 0; };
  RequestClose(launcher);
  ASSERT_TRUE(WaitUntil(question)) << Output();
  ASSERT_TRUE(typeUntil("Escape", [&] { return !question(); })) << "Escape did not reach the box";
  EXPECT_FALSE(Ended()) << "Escape keeps the program";
  RequestClose(launcher);
  ASSERT_TRUE(WaitUntil(question)) << Output();
  ASSERT_TRUE(typeUntil("Return", [&] { return Ended(); })) << "Return did not answer the box\n" << Output();
  ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << Output();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_ << "\n" << Output();
  const std::string output = Output();
  EXPECT_NE(output.find("Cleaning up launcher..."), std::string::npos) << output;
  EXPECT_NE(output.find("Cleaning up Helvar..."), std::string::npos) << output;
}

// A layout nested 150,000 deep is kept aside as it was and the shipped one
// serves; the program still ends cleanly (freeing such a tree, read whole,
// overflowed the stack at every exit).
TEST_F(Resident, ALayoutNestedTooDeepIsKeptAsideAndSigtermEndsCleanly) {
  std::string layout = "<Launcher>";
  for (int i = 0; i < 150000; ++i) layout += "<menu>";
  for (int i = 0; i < 150000; ++i) layout += "</menu>";
  layout += "</Launcher>";
  std::ofstream(folder_ + "/Launcher.xml", std::ios::binary) << layout;
  Start();
  ASSERT_TRUE(WaitUntil([&] { return Ended() || (fs::exists(Socket()) && FindWindow("ZAQ Utils - Launcher")); }))
      << Output();
  ASSERT_FALSE(Ended()) << Output();

  kill(pid_, SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << Output();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_ << "\n" << Output();
  std::vector<std::string> backups;
  for (const auto& entry : fs::directory_iterator(folder_))
    if (entry.path().filename().string().rfind("Launcher.xml.broken-", 0) == 0) backups.push_back(entry.path());
  ASSERT_EQ(backups.size(), 1u) << Output();
  EXPECT_TRUE(ReadFile(backups[0]) == layout) << "the kept layout differs from the one written";
}

// Named pipes nobody writes to, as a launcher item's icon and as a sound,
// are no picture and no sound: each is refused at once with one line naming
// it (a sound read at the start would hold the program before it is ready),
// and SIGTERM ends the program without waiting for a reader held in a
// pipe's open.
TEST_F(Resident, NamedPipesAsAnIconAndASoundHoldUpNeitherTheStartNorTheEnd) {
  const std::string icon = root_ + "/icon.png";
  const std::string sound = root_ + "/sound.wav";
  ASSERT_EQ(mkfifo(icon.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(sound.c_str(), 0600), 0);
  std::ofstream(folder_ + "/Launcher.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Launcher version=\"1.2\">\n  <menu>\n"
         "    <item><type>0</type><name>Pipe</name><icon><normal>"
      << icon << "</normal></icon></item>\n  </menu>\n</Launcher>\n";
  std::ofstream(folder_ + "/Configs/sound.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n  <config catalog=\"Path\">\n"
         "    <property key=\"Kickoff\" value=\""
      << sound << "\"/>\n  </config>\n</configuration>\n";
  Start();
  ASSERT_TRUE(WaitUntil([&] { return Ended() || fs::exists(Socket()); }, 60000)) << "never ready\n" << Output();
  ASSERT_FALSE(Ended()) << Output();
  const auto linesNaming = [&](const std::string& named) {
    const std::string output = Output();
    std::size_t lines = 0;
    for (std::size_t at = output.find(named); at != std::string::npos; at = output.find(named, at + 1)) ++lines;
    return lines;
  };
  EXPECT_TRUE(WaitUntil([&] { return linesNaming("'" + icon + "'") > 0; })) << Output();
  EXPECT_EQ(linesNaming("\"" + sound + "\" is refused: it is not a regular file."), 1u) << Output();

  kill(pid_, SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << Output();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_ << "\n" << Output();
  EXPECT_EQ(linesNaming("'" + icon + "'"), 1u) << Output();
  EXPECT_EQ(linesNaming("still busy"), 0u) << "a reader waited in a pipe's open\n" << Output();
}

}  // namespace
