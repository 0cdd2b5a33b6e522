#pragma once
// Runs crashme the way a user's program would crash: from a working folder
// of its own, with the crash helper in a temporary program folder.
#include <sys/types.h>

#include <string>

namespace crashtest {

// A folder under /tmp, removed with its contents at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// A program folder, normally holding the crash helper.
class ProgramFolder : public TempFolder {
 public:
  explicit ProgramFolder(bool withHelper = true);
  std::string File(const char* name) const { return Path() + "/" + name; }
};

// Starts crashme in `workingFolder`; without `withDisplay` it runs with no
// DISPLAY, so no box is shown.
pid_t StartCrashme(const std::string& mode, const ProgramFolder& program, const std::string& workingFolder,
                   bool withDisplay);

// The wait status, or -1 when the process was still running after
// `timeoutSeconds` (it is then killed unless `killLate` is false).
int WaitForExit(pid_t pid, int timeoutSeconds, bool killLate = true);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// Runs a shell command line and returns what it printed on standard output.
std::string CommandOutput(const std::string& commandLine);

}  // namespace crashtest
