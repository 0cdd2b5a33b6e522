#pragma once
// A temporary program folder (root_/program) holding zaq-utils and the core
// libraries with an empty Configs folder, and the user's configuration and
// runtime folders beside it, removed with the fixture. The program's tests
// copy it rather than run it in the build tree, so that what it writes there
// stays their own, and give each run its own runtime folder, so that tests
// running at the same time never meet as a second start.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class LauncherFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hlv-launcher-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    folder_ = root_ + "/program";
    runtime_ = root_ + "/run";
    std::filesystem::create_directories(folder_ + "/Configs");
    std::filesystem::create_directory(runtime_);
    chmod(runtime_.c_str(), 0700);
    for (const char* file : {HLV_LAUNCHER, HLV_CORE_LIBRARY, HLV_RES_LIBRARY, HLV_API_LIBRARY})
      std::filesystem::copy_file(file, folder_ + "/" + std::filesystem::path(file).filename().string());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The theme's pictures, the fonts, the translations, the manual and the
  // shipped layout, for tests that look at what the program draws.
  void CopyAssets() {
    const std::filesystem::path program = std::filesystem::path(HLV_LAUNCHER).parent_path();
    for (const char* name : {"Images", "Fonts", "Locales", "Sounds", "Docs", "Launcher.xml.preset"})
      if (!std::filesystem::exists(folder_ + "/" + name))
        std::filesystem::copy(program / name, folder_ + "/" + name, std::filesystem::copy_options::recursive);
  }

  // The program's plug-ins, for tests of what they put on the screen.
  void CopyPlugins() {
    const std::filesystem::path program = std::filesystem::path(HLV_LAUNCHER).parent_path();
    std::filesystem::copy(program / "Plugins", folder_ + "/Plugins", std::filesystem::copy_options::recursive |
                                                                          std::filesystem::copy_options::skip_existing);
  }

  // The 2D launcher with nothing in front of it: no boot animation, splash
  // or update check.
  void WriteLauncherOnlySettings() {
    std::ofstream(folder_ + "/Configs/core.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n"
           "  <config catalog=\"General\">\n    <property key=\"StartWithSystem\" value=\"0\"/>\n"
           "    <property key=\"CheckUpdate\" value=\"0\"/>\n  </config>\n"
           "  <config catalog=\"Appearance\">\n    <property key=\"LaunchMode\" value=\"0\"/>\n"
           "    <property key=\"BootAnimate\" value=\"0\"/>\n    <property key=\"ShowSplash\" value=\"0\"/>\n"
           "  </config>\n</configuration>\n";
  }

  // Every start would wait 4.25 s for the boot animation: core.xml turns it
  // off unless the test set BootAnimate itself. A file the test made
  // unreadable on purpose is left as it is.
  void BootAnimationOffUnlessSet() {
    const std::string path = folder_ + "/Configs/core.xml";
    std::string text = ReadFile(path);
    if (text.find("\"BootAnimate\"") != std::string::npos) return;
    const std::string appearance = "<config catalog=\"Appearance\">";
    const std::string off = "<property key=\"BootAnimate\" value=\"0\"/>";
    if (const std::size_t at = text.find(appearance); at != std::string::npos) {
      text.insert(at + appearance.size(), off);
    } else if (const std::size_t end = text.find("</configuration>"); end != std::string::npos) {
      text.insert(end, appearance + off + "</config>\n");
    } else if (text.empty()) {
      text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n" + appearance + off +
             "</config>\n</configuration>\n";
    } else {
      return;
    }
    std::ofstream(path) << text;
  }

  // Starts zaq-utils with the fixture's configuration and runtime folders;
  // its standard output and error go to `output`. The process id, or 0.
  pid_t Spawn(const std::vector<std::string>& arguments, const std::string& output,
              const std::vector<std::string>& extraEnvironment = {}) {
    BootAnimationOffUnlessSet();
    const std::string program = folder_ + "/zaq-utils";
    // The caller's variables first: the first of a name counts (a test's
    // desktop sandbox may bring a configuration home of its own).
    std::vector<std::string> environment = extraEnvironment;
    environment.push_back("XDG_CONFIG_HOME=" + root_ + "/xdg");
    environment.push_back("XDG_RUNTIME_DIR=" + runtime_);
    for (char** entry = environ; *entry; ++entry) {
      const std::string text = *entry;
      if (text.rfind("XDG_CONFIG_HOME=", 0) != 0 && text.rfind("XDG_RUNTIME_DIR=", 0) != 0)
        environment.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  // The socket a second start talks to; it exists once start-up is done.
  std::string Socket() const { return runtime_ + "/zaq-utils.socket"; }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string root_, folder_, runtime_;
};

// Polls `done` every 50 ms for at most `ms`; whether it came true.
template <class Done>
bool WaitUntil(Done done, int ms = 20000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// One zaq-utils started from the folder with its pictures, output in
// root_/out.txt; killed in tear-down when a test leaves it running.
class RunningLauncher : public LauncherFolder {
 protected:
  void TearDown() override {
    if (pid_ > 0 && !Ended()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    LauncherFolder::TearDown();
  }
  // Starts the program; a test may start it again once it has ended.
  void Spawn(const std::vector<std::string>& extraEnvironment = {}) {
    CopyAssets();
    ended_ = false;
    pid_ = LauncherFolder::Spawn({}, root_ + "/out.txt", extraEnvironment);
    ASSERT_NE(pid_, 0);
  }
  // Reaps the program once it has ended; status_ then holds its status.
  bool Ended() {
    if (!ended_) ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return ended_;
  }
  std::string Output() { return ReadFile(root_ + "/out.txt"); }
  // The program's threads of that name, lowest id first: a thread the
  // program named comes before the helpers it started, which took its name.
  std::vector<pid_t> ThreadsNamed(const std::string& name) {
    std::vector<pid_t> threads;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
      std::string comm = ReadFile(task.path().string() + "/comm");
      while (!comm.empty() && comm.back() == '\n') comm.pop_back();
      if (comm == name) threads.push_back(std::stoi(task.path().filename().string()));
    }
    std::sort(threads.begin(), threads.end());
    return threads;
  }
  bool HasThread(const std::string& name) { return !ThreadsNamed(name).empty(); }

  pid_t pid_ = 0;
  int status_ = 0;
  bool ended_ = false;
};
