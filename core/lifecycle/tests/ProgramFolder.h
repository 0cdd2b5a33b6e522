#pragma once
// A temporary program folder holding a host program that links the real
// core library, and the host's standard output line by line. Shared by the
// tests that watch the framework's life cycle from outside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Helvar::test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Line {
  std::string text;
  double seconds;  // since the host was started
};

class ProgramFolder : public ::testing::Test {
 protected:
  // The host program copied into the folder; the core and resource
  // libraries go beside it.
  explicit ProgramFolder(std::string host) : host_(std::move(host)) {}

  void SetUp() override {
    char pattern[] = "/tmp/hlv-lifecycle-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    folder_ = root_ + "/program with 'quotes'";
    fs::create_directories(folder_ + "/Configs");
    for (const std::string& file : {host_, std::string(HLV_CORE_LIBRARY), std::string(HLV_RES_LIBRARY)})
      fs::copy_file(file, folder_ + "/" + fs::path(file).filename().string());
    // The updater stand-in records its arguments.
    WriteFile(folder_ + "/Updater",
              "#!/bin/sh\n"
              "here=\"$(dirname \"$0\")\"\n"
              "printf '%s\\n' \"$@\" > \"$here/updater-args.$$\"\n"
              "mv \"$here/updater-args.$$\" \"$here/updater-args\"\n");
    fs::permissions(folder_ + "/Updater", fs::perms::owner_all);
  }
  void TearDown() override {
    // The updater the host starts detached may still be writing its record
    // while the folder goes: the removal is tried again until it is gone.
    std::error_code error;
    for (int i = 0; i < 100 && fs::remove_all(root_, error) == static_cast<std::uintmax_t>(-1); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(root_)) << error.message();
  }

  static void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteCoreXml(const std::string& properties) {
    WriteFile(folder_ + "/Configs/core.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n" + properties + "</configuration>\n");
  }

  static std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }

  // Runs the host from another working folder, with `environment`
  // ("NAME=value ...", quoted) added; lines of its standard output.
  std::vector<Line> Run(const std::string& args, int* exitCode = nullptr, const std::string& environment = "") {
    std::string command = "cd / && XDG_CONFIG_HOME=" + Quoted(root_ + "/xdg") + " " + environment + " " +
                          Quoted(folder_ + "/" + fs::path(host_).filename().string()) + " " + args;
    const auto start = Clock::now();
    std::vector<Line> lines;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) {
      std::string text = buffer;
      if (!text.empty() && text.back() == '\n') text.pop_back();
      lines.push_back({text, std::chrono::duration<double>(Clock::now() - start).count()});
    }
    int status = pipe ? pclose(pipe) : -1;
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return lines;
  }

  static std::vector<std::string> Texts(const std::vector<Line>& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line.text);
    return texts;
  }
  static long IndexOf(const std::vector<std::string>& texts, const std::string& text) {
    auto at = std::find(texts.begin(), texts.end(), text);
    return at == texts.end() ? -1 : at - texts.begin();
  }
  // Each line present, in this order.
  static void ExpectInOrder(const std::vector<std::string>& texts, const std::vector<std::string>& wanted) {
    long previous = -1;
    for (const auto& text : wanted) {
      long at = IndexOf(texts, text);
      EXPECT_GT(at, previous) << text;
      previous = std::max(previous, at);
    }
  }
  bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 100 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(path);
  }

  std::string host_, root_, folder_;
};

}  // namespace Helvar::test
