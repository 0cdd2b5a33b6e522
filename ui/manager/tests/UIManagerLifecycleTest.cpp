// The UI manager inside the framework's life cycle: a GUI host with the
// real core and a recording shell runs in a temporary program folder.
#include "core/lifecycle/tests/ProgramFolder.h"

namespace {

using namespace Helvar::test;

class UIManagerHostFolder : public ProgramFolder {
 protected:
  UIManagerHostFolder() : ProgramFolder(HLV_UI_MANAGER_HOST) {}

  std::vector<std::string> VerboseLog() const {
    std::vector<std::string> lines;
    std::istringstream log(ReadFile(folder_ + "/_verbose.log"));
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }
  static long Count(const std::vector<std::string>& texts, const std::string& text) {
    return std::count(texts.begin(), texts.end(), text);
  }
};

TEST_F(UIManagerHostFolder, StartsAndStopsInTheCoresOrder) {
  WriteFile(folder_ + "/VERBOSE_MODE", "");
  int exitCode = -1;
  Run("", &exitCode);
  EXPECT_EQ(exitCode, 0);
  // In verbose mode the log file takes the host's output too.
  const auto log = VerboseLog();
  ExpectInOrder(log, {"[I] <Helvar> : Initializing sound manager...", "[I] <Helvar> : Initializing UI manager...",
                      "[I] <Helvar> : UI manager initialized.", "[D] <Helvar> : Starting UI manager...",
                      "[D] <Helvar> : Configuring UI manager...", "[D] <Helvar> : Loading UI theme...",
                      "[I] <Helvar> : Helvar is ready.", "[D] <Helvar> : Shutting down UI manager...",
                      "[I] <Helvar> : Cleaning up UI manager...", "[I] <Helvar> : Cleaning up utilities..."});
  // The shell saw its steps in the same order, the overlay made once and gone.
  ExpectInOrder(log, {"shell: CreateOverlay", "shell: Startup", "shell: ConfigLauncher",
                         "shell: SetNotificationPosition 8", "shell: Shutdown", "shell: DestroyOverlay"});
  EXPECT_EQ(Count(log, "shell: DestroyOverlay"), 1);
}

TEST_F(UIManagerHostFolder, WithoutFontsTheStartFailsCleanly) {
  // A font configuration with no folders: the font engine finds no face.
  WriteFile(root_ + "/fonts.conf",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig></fontconfig>\n");
  WriteFile(folder_ + "/VERBOSE_MODE", "");
  int exitCode = -1;
  Run("", &exitCode, "FONTCONFIG_FILE=" + Quoted(root_ + "/fonts.conf"));
  EXPECT_EQ(exitCode, 1);
  const auto log = VerboseLog();
  ExpectInOrder(log, {"[I] <Helvar> : Initializing UI manager...", "[E] <Helvar> : UI manager not initialized.",
                      "[I] <Helvar> : Cleaning up sound manager...", "[I] <Helvar> : Cleaning up utilities..."});
  EXPECT_EQ(Count(log, "[I] <Helvar> : Helvar initialized."), 0);
  EXPECT_EQ(Count(log, "shell: Startup"), 0);
}

TEST_F(UIManagerHostFolder, ConfirmedThemeIsSwitchedAndStoredInUpperCase) {
  int exitCode = -1;
  const auto output = Texts(Run("-switch 0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d", &exitCode));
  EXPECT_EQ(exitCode, 0);
  EXPECT_NE(IndexOf(output, "switch: 0"), -1);
  FILE* xpath = popen(("xmllint --xpath 'string(//config[@catalog=\"Appearance\"]/property[@key=\"ThemeID\"]/@value)' " +
                       Quoted(folder_ + "/Configs/core.xml"))
                          .c_str(),
                      "r");
  ASSERT_NE(xpath, nullptr);
  char value[128] = {};
  const size_t read = fread(value, 1, sizeof value - 1, xpath);
  pclose(xpath);
  std::string text(value, read);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  EXPECT_EQ(text, "0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D");
}

}  // namespace
