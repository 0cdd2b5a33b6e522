#pragma once
// A desktop of its own for execute tests: a temporary XDG data and config
// home whose default application for text files, folders and web addresses
// (http, https and mailto) is a recorder, and a recorder program that writes its
// working folder and its arguments, one per line, to the file named by
// $HLV_RECORD. Set up once
// per process, before GIO reads the desktop's configuration.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Helvar::test {

class DesktopSandbox : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/hlv-execute-XXXXXX";
    root_ = mkdtemp(pattern);
    for (const char* sub : {"/data", "/data/applications", "/config", "/bin", "/records"})
      mkdir((root_ + sub).c_str(), 0700);
    Write(Recorder(),
          "#!/bin/sh\n"
          "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$HLV_RECORD.part\"\n"
          "mv \"$HLV_RECORD.part\" \"$HLV_RECORD\"\n");
    chmod(Recorder().c_str(), 0700);
    Write(root_ + "/data/applications/hlv-recorder.desktop",
          "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + Recorder() +
              " %u\nMimeType=text/plain;inode/directory;x-scheme-handler/http;x-scheme-handler/https;"
              "x-scheme-handler/mailto;\n");
    Write(root_ + "/config/mimeapps.list",
          "[Default Applications]\ntext/plain=hlv-recorder.desktop\ninode/directory=hlv-recorder.desktop\n"
          "x-scheme-handler/http=hlv-recorder.desktop\nx-scheme-handler/https=hlv-recorder.desktop\n"
          "x-scheme-handler/mailto=hlv-recorder.desktop\n");
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  }
  void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

  static const std::string& Root() { return root_; }
  static std::string Recorder() { return root_ + "/bin/recorder"; }

  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  // Names a fresh record file for the next start and returns its path.
  static std::string NewRecord() {
    static int count = 0;
    const std::string path = root_ + "/records/" + std::to_string(++count);
    setenv("HLV_RECORD", path.c_str(), 1);
    return path;
  }

  // The recorder's lines once it has written them (started programs run on
  // their own); empty when nothing appears within `patience`.
  static std::vector<std::string> WaitForRecord(const std::string& path,
                                                std::chrono::seconds patience = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (access(path.c_str(), F_OK) != 0) {
      if (std::chrono::steady_clock::now() > deadline) return {};
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  static inline std::string root_;
};

}  // namespace Helvar::test
