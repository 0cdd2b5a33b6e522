#pragma once
// The test pictures of make_pictures.py, made once per test program in a
// temporary folder that goes with the program.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/process/tests/RunProgram.h"

class PictureFolder {
 public:
  // The folder, made on first use; empty when the script failed.
  static const std::string& Get() {
    static PictureFolder folder;
    return folder.path_;
  }
  static std::string At(const std::string& name) { return Get() + "/" + name; }

 private:
  PictureFolder() {
    char pattern[] = "/tmp/hlv-pictures-XXXXXX";
    if (!mkdtemp(pattern)) return;
    if (hlv::testing::RunProgram({"/usr/bin/python3", "-B", HLV_MAKE_PICTURES, pattern}) == 0) path_ = pattern;
    root_ = pattern;
  }
  ~PictureFolder() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  std::string path_;
  std::string root_;
};
