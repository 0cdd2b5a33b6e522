#pragma once
// The frame reads and writes the settings of the program folder, which is
// the folder of the running executable. So a test or benchmark program
// runs a copy of itself inside a fresh temporary program folder (with the
// pictures, fonts, catalogs and libraries of the built one), with its own
// autostart folder, a pinned GTK theme and English; the folder goes when
// the copy ends.

namespace Helvar {
namespace testing {

// Whether this process is such a copy; its folder's root is then in
// HLV_PREFS_ROOT.
bool InProgramFolderCopy();

// Runs the copy with `argv` (argv[0] is replaced) and returns its exit
// status. `builtProgram` is the built program folder; null or empty leaves
// the copy without pictures and catalogs.
int RunCopyInProgramFolder(char** argv, const char* builtProgram);

}  // namespace testing
}  // namespace Helvar
