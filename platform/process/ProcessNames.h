#pragma once
// The running processes and the file names they run under.
#include <string>
#include <vector>

namespace hlv::platform {

// Every process id listed in /proc.
std::vector<int> ProcessIds();

// The file names a process goes by, as written (not lower-cased): the base
// name of its executable (/proc/PID/exe) and the base name of its argv[0]
// cut at '/' or '\' (a Windows program under Wine runs as the loader but
// names itself "C:\...\game.exe" there). Either may be missing (another
// user's process, a kernel thread); empty when the process is gone.
std::vector<std::string> ProcessFileNames(int pid);

}  // namespace hlv::platform
