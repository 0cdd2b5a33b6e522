#pragma once
// Points file descriptor 1 at a file in a fresh temporary folder for the
// lifetime of the object, so tests read exactly the bytes the logger wrote.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class StdoutCapture {
 public:
  StdoutCapture() {
    char pattern[] = "/tmp/hlv-log-XXXXXX";
    folder_ = mkdtemp(pattern);
    path_ = folder_ + "/stdout.txt";
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  ~StdoutCapture() {
    Restore();
    std::remove(path_.c_str());
    rmdir(folder_.c_str());
  }

  // Gives descriptor 1 back and returns everything written meanwhile.
  std::string Text() {
    Restore();
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::istringstream in(Text());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    saved_ = -1;
  }

  std::string folder_;
  std::string path_;
  int saved_ = -1;
};
