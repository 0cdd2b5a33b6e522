#pragma once
// A home folder whose ALSA configuration turns the default device into a
// recorder: everything played lands in `Recording()` as raw bytes. Set up
// once per process, before ALSA reads its configuration; the program folder
// `Folder()/program` has an empty "Sounds" folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "WaveBuilder.h"

namespace Helvar::test {

class RecordingHome : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/hlv-sound-XXXXXX";
    folder_ = mkdtemp(pattern);
    WriteFile(folder_ + "/.asoundrc", "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" + Recording() +
                                          "\"\n  format \"raw\"\n}\n");
    setenv("HOME", folder_.c_str(), 1);
    mkdir((folder_ + "/program").c_str(), 0700);
    mkdir((folder_ + "/program/Sounds").c_str(), 0700);
  }
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  static std::string Folder() { return folder_; }
  static std::string Recording() { return folder_ + "/recording.raw"; }

 private:
  static inline std::string folder_;
};

}  // namespace Helvar::test
