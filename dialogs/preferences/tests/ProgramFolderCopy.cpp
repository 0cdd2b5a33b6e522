/*
 * Copies the running executable into a fresh temporary folder, links the built program's assets
 * and libraries beside it and runs the copy as a child process. HLV_PREFS_ROOT is set before the
 * fork, so the child, which enters the same main, sees that it is the copy and goes on to the
 * tests instead of copying again. The parent waits, deletes the folder and hands on the child's
 * exit status.
 */
#include "dialogs/preferences/tests/ProgramFolderCopy.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace Helvar {
namespace testing {

bool InProgramFolderCopy() { return getenv("HLV_PREFS_ROOT") != nullptr; }

int RunCopyInProgramFolder(char** argv, const char* builtProgram) {
  char pattern[] = "/tmp/hlv-prefs-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path root = pattern;
  const fs::path program = root / "program";
  fs::create_directories(program / "Configs");
  const fs::path copy = program / fs::read_symlink("/proc/self/exe").filename();
  // A real copy, not a link: /proc/self/exe in the child would resolve a link back to the built
  // program's folder.
  fs::copy_file("/proc/self/exe", copy);
  if (builtProgram && *builtProgram) {
    for (const fs::directory_entry& entry : fs::directory_iterator(builtProgram)) {
      const std::string name = entry.path().filename().string();
      if (name == "Images" || name == "Locales" || name == "Fonts" || name.find(".so") != std::string::npos)
        fs::create_symlink(entry.path(), program / name);
    }
  }
  setenv("HLV_PREFS_ROOT", root.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "xdg").c_str(), 1);
  setenv("GTK_THEME", "Adwaita", 1);
  setenv("LANG", "en_US.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LANGUAGE");
  std::string path = copy.string();
  argv[0] = path.data();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[0], argv);
    _exit(127);
  }
  int status = 1;
  // 1 << 8 is the wait status of a normal exit with code 1, so a failed fork or wait comes out
  // below as 1.
  if (child < 0 || waitpid(child, &status, 0) != child) status = 1 << 8;
  fs::remove_all(root);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace testing
}  // namespace Helvar
