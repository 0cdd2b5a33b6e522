#pragma once
// Test helpers shared by the readers of system facts and the data sources
// built on them: a temporary folder tree of fixture files, and the output of
// an outside command to compare with.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hlv::testing {

// Standard output of a shell command, without its trailing line break.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// A fresh folder that stands for "/" of a machine; removed after the test.
class FixtureFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hlv-fixture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // Writes `text` to <root><path>, creating the folders on the way.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(root_ + path).parent_path());
    std::ofstream(root_ + path) << text;
  }

  std::string root_;
};

// A tmpfs of a given size mounted on a fresh folder while the object lives.
// Mounting needs root: check Mounted() and skip otherwise.
class ScopedTmpfs {
 public:
  explicit ScopedTmpfs(const std::string& size) {
    char pattern[] = "/tmp/hlv-tmpfs-XXXXXX";
    if (!mkdtemp(pattern)) return;
    path_ = pattern;
    mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~ScopedTmpfs() {
    if (mounted_) umount(path_.c_str());
    if (!path_.empty()) rmdir(path_.c_str());
  }
  ScopedTmpfs(const ScopedTmpfs&) = delete;
  ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

}  // namespace hlv::testing
