#pragma once
// The programs during which mouse gestures pause, and the question whether
// one of them runs.
#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

namespace Helvar {

class ExcludedProcesses {
 public:
  ExcludedProcesses() = default;
  // File names as the user wrote them ("game.exe"); kept lower-cased.
  explicit ExcludedProcesses(const wxArrayString& names);

  // A whole, case-insensitive match of one of the file names a process goes
  // by (UTF-8, as the platform reports them).
  bool Matches(const std::string& fileName) const;

  // Whether the process `pid` runs under an excluded name; 0 and processes
  // that are gone never match.
  bool MatchesProcess(int pid) const;
  // Whether any running process does.
  bool AnyRunning() const;

  bool empty() const { return names_.empty(); }

 private:
  wxArrayString names_;
};

}  // namespace Helvar
