/*
 * Compares process names with the excluded ones regardless of case, lower-casing the list once at
 * construction and each process name as it is matched. AnyRunning asks MatchesProcess about each
 * process, which tries its names through Matches.
 */
#include "shell/hotkey/ExcludedProcesses.h"

#include "platform/process/ProcessNames.h"

namespace Helvar {

ExcludedProcesses::ExcludedProcesses(const wxArrayString& names) {
  for (const wxString& name : names) names_.Add(name.Lower());
}

bool ExcludedProcesses::Matches(const std::string& fileName) const {
  const wxString name = wxString::FromUTF8(fileName).Lower();
  for (const wxString& excluded : names_)
    if (excluded == name) return true;
  return false;
}

bool ExcludedProcesses::MatchesProcess(int pid) const {
  for (const std::string& name : hlv::platform::ProcessFileNames(pid))
    if (Matches(name)) return true;
  return false;
}

bool ExcludedProcesses::AnyRunning() const {
  // An empty list spares the walk over all processes.
  if (names_.empty()) return false;
  for (int pid : hlv::platform::ProcessIds())
    if (MatchesProcess(pid)) return true;
  return false;
}

}  // namespace Helvar
