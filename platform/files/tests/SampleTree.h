#pragma once
// A folder tree that shows whether a remove or a move follows links out of
// it: nested folders, an empty folder, a file with an odd name and mode, a
// relative link inside the tree and links to an outside folder and file.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "TempFolder.h"

// `outside` must exist and hold "keep.txt".
inline void MakeSampleTree(const std::string& root, const std::string& outside) {
  mkdir(root.c_str(), 0755);
  mkdir((root + "/sub").c_str(), 0755);
  mkdir((root + "/sub/deeper").c_str(), 0700);
  mkdir((root + "/empty").c_str(), 0755);
  TempFolder::Write(root + "/a.txt", "alpha");
  TempFolder::Write(root + "/sub/deeper/b c 'd'.bin", std::string("\0\1\2 binary", 10));
  chmod((root + "/sub/deeper/b c 'd'.bin").c_str(), 0600);
  symlink("../a.txt", (root + "/sub/inner-link").c_str());
  symlink(outside.c_str(), (root + "/sub/outside-folder").c_str());
  symlink((outside + "/keep.txt").c_str(), (root + "/outside-file").c_str());
}

// An outside folder below `base` holding "keep.txt"; returns its path.
inline std::string MakeOutsideFolder(const std::string& base) {
  const std::string outside = base + "/outside";
  mkdir(outside.c_str(), 0755);
  TempFolder::Write(outside + "/keep.txt", "keep");
  return outside;
}
