#pragma once
// A home folder whose ALSA configuration turns the default device into a
// recorder. Plain: everything played lands in `Recording()` as raw bytes, at
// once (the null sink takes them without waiting). Paced: the bytes go
// through a pipe to a reader that takes them at the stream's real rate
// (rate x channels x bits / 8 a second), so a sound lasts as long as it
// would on a sound card; each stream lands in a file of its own in
// `Recordings()`, complete once the stream has closed. Made once per
// process, before ALSA reads its configuration (it sets HOME); the program
// folder `Folder()/program` has an empty "Sounds" folder.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "WaveBuilder.h"

namespace Helvar::test {

class RecorderHome {
 public:
  static void Make(bool paced) {
    char pattern[] = "/tmp/hlv-sound-XXXXXX";
    folder_ = mkdtemp(pattern);
    mkdir(RecordingsFolder().c_str(), 0700);
    WriteFile(Reader(), kPacedReader);
    // ALSA fills in %r, %c and %b from the stream's parameters.
    const std::string file =
        paced ? "| /usr/bin/python3 " + Reader() + " " + RecordingsFolder() + " %r %c %b" : Recording();
    WriteFile(folder_ + "/.asoundrc", "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" + file +
                                          "\"\n  format \"raw\"\n}\n");
    setenv("HOME", folder_.c_str(), 1);
    mkdir((folder_ + "/program").c_str(), 0700);
    mkdir((folder_ + "/program/Sounds").c_str(), 0700);
  }
  static void Remove() { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  static std::string Folder() { return folder_; }
  static std::string Recording() { return folder_ + "/recording.raw"; }
  // Paced: the complete recordings, in the order their streams opened.
  static std::vector<std::string> Recordings() { return Files(".raw"); }
  // Paced: how many streams have opened, ended or not.
  static std::size_t Streams() { return Files("").size(); }

 private:
  static std::string RecordingsFolder() { return folder_ + "/recordings"; }
  static std::string Reader() { return folder_ + "/paced_reader.py"; }
  static std::vector<std::string> Files(const std::string& suffix) {
    std::vector<std::string> files;
    if (DIR* dir = opendir(RecordingsFolder().c_str())) {
      while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name[0] != '.' && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
          files.push_back(RecordingsFolder() + "/" + name);
      }
      closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  // Named by the time it started, so names sort in the order streams opened.
  static constexpr const char* kPacedReader =
      "import os, sys, time\n"
      "folder, rate, channels, bits = sys.argv[1], *map(int, sys.argv[2:5])\n"
      "per_second = rate * channels * bits // 8\n"
      "name = os.path.join(folder, '%020d' % time.monotonic_ns())\n"
      "start, taken = time.monotonic(), 0\n"
      "with open(name + '.part', 'wb') as out:\n"
      "    while True:\n"
      "        data = sys.stdin.buffer.read1(4096)\n"
      "        if not data:\n"
      "            break\n"
      "        out.write(data)\n"
      "        taken += len(data)\n"
      "        ahead = taken / per_second - (time.monotonic() - start)\n"
      "        if ahead > 0:\n"
      "            time.sleep(ahead)\n"
      "os.rename(name + '.part', name + '.raw')\n";

  static inline std::string folder_;
};

}  // namespace Helvar::test
