// The frame reads and writes the settings of the program folder, which is
// the folder of the running executable. So each run copies this test
// program into a fresh temporary program folder (with the pictures and the
// catalogs of the built one) and runs the copy there, with its own
// autostart folder; the folder goes when the copy ends.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int RunCopyInProgramFolder(char** argv) {
  char pattern[] = "/tmp/hlv-prefs-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path root = pattern;
  const fs::path program = root / "program";
  fs::create_directories(program / "Configs");
  fs::copy_file("/proc/self/exe", program / "prefs_tests");
  // The pictures, the catalogs and the libraries of the built program
  // folder, which the test program finds beside itself.
  if (const char* built = getenv("HLV_PROGRAM_DIR")) {
    for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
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
  std::string copy = (program / "prefs_tests").string();
  argv[0] = copy.data();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[0], argv);
    _exit(127);
  }
  int status = 1;
  if (child < 0 || waitpid(child, &status, 0) != child) status = 1 << 8;
  fs::remove_all(root);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> original(argv, argv + argc + 1);
  testing::InitGoogleTest(&argc, argv);
  // Listing the cases (at build time) needs no display and no folder.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  if (!getenv("HLV_PREFS_ROOT")) return RunCopyInProgramFolder(original.data());
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  delete wxLog::SetActiveTarget(new wxLogStderr());
  wxSetAssertHandler([](const wxString& file, int line, const wxString& function, const wxString& condition,
                        const wxString& message) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << function << ": " << condition << " "
                                          << message;
  });
  const int status = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return status;
}
