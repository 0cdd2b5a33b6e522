#pragma once
// A temporary program folder (root_/program) holding zaq-utils and the core
// libraries with an empty Configs folder, removed with the fixture. The
// program's tests copy it rather than run it in the build tree, so that what
// it writes there stays their own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

class LauncherFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hlv-launcher-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    folder_ = root_ + "/program";
    std::filesystem::create_directories(folder_ + "/Configs");
    for (const char* file : {HLV_LAUNCHER, HLV_CORE_LIBRARY, HLV_RES_LIBRARY})
      std::filesystem::copy_file(file, folder_ + "/" + std::filesystem::path(file).filename().string());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::string root_, folder_;
};
