// zaq-utils with its menus worked by the mouse on a private 1920 x 1080
// display with a window manager: a folder item's list beside the launcher
// menu, a file trashed through the edit tray with the layout left as it
// was, a row of the shipped layout removed and saved, the options reaching
// the preferences, the user guide opening, and Logout ending the program
// cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/tests/LauncherOnScreen.h"

namespace {

namespace fs = std::filesystem;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::TakeScreenshot;

constexpr int kWidth = 1920, kHeight = 1080;

class LauncherMenusProgram : public LauncherOnScreen {
 protected:
  void SetUp() override {
    LauncherOnScreen::SetUp();
    CopyAssets();
    WriteLauncherOnlySettings();
    std::ofstream(folder_ + "/VERBOSE_MODE");
  }
  void Start() {
    // Web pages open with a recorder that writes its arguments to record_.
    record_ = root_ + "/opened.txt";
    const std::string recorder = root_ + "/recorder";
    std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record_ << ".part'\nmv '" << record_
                            << ".part' '" << record_ << "'\n";
    fs::permissions(recorder, fs::perms::owner_all);
    fs::create_directories(root_ + "/data/applications");
    std::ofstream(root_ + "/data/applications/hlv-recorder.desktop")
        << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << recorder << " %u\nMimeType=text/html;\n";
    fs::create_directories(root_ + "/xdg");
    std::ofstream(root_ + "/xdg/mimeapps.list") << "[Default Applications]\ntext/html=hlv-recorder.desktop\n";
    Spawn({"XDG_DATA_HOME=" + root_ + "/data"});
    ASSERT_TRUE(WaitUntil([&] { return Ended() || fs::exists(Socket()); }, 60000)) << Output();
    ASSERT_FALSE(Ended()) << Output();
    RunProgram({"xdotool", "mousemove", std::to_string(kWidth / 2), std::to_string(kHeight / 2)});
  }
  std::string Log() { return ReadFile(folder_ + "/_verbose.log"); }
  std::string record_;
  // Right-clicks the first row of `list` until the tray beside it shows,
  // then presses its button `index` (Modify, Add, Move, Remove) until the
  // row's top edge changes: the rows left close up (Remove) or the list
  // goes. The pointer rests on the row first, so that its hover look is no
  // change.
  bool TrayButton(const WindowBox& list, int rows, int index) {
    const int rowY = RowY(list, rows, 0), trayX = list.x + 35 + index * 35 + 13;
    const int edgeX = list.x + 20, edgeY = rowY - kRowHeight / 2 + 4;
    Settle(list);
    RunProgram({"xdotool", "mousemove", std::to_string(list.x + 120), std::to_string(rowY)});
    std::uint32_t tray = 0, edge = 0;
    WaitUntil([&] {
      const std::uint32_t first = TakeScreenshot(trayX, rowY, 1, 1).At(0, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      tray = TakeScreenshot(trayX, rowY, 1, 1).At(0, 0);
      edge = TakeScreenshot(edgeX, edgeY, 1, 1).At(0, 0);
      return first == tray;
    });
    if (!Until([&] { Click(list.x + 120, rowY, 3); },
               [&] { return TakeScreenshot(trayX, rowY, 1, 1).At(0, 0) != tray; }, 20))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the tray slides in
    return Until([&] { Click(trayX, rowY); },
                 [&] { return TakeScreenshot(edgeX, edgeY, 1, 1).At(0, 0) != edge; }, 20);
  }
};

TEST_F(LauncherMenusProgram, AFolderListsBesideTheMenuTrashesAFileAndLogoutEnds) {
  const std::string files = root_ + "/files";
  fs::create_directories(files);
  std::ofstream(files + "/first.txt") << "1";
  std::ofstream(files + "/second.txt") << "2";
  const std::string layout = folder_ + "/Launcher.xml";
  std::ofstream(layout) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Launcher version=\"1.2\">\n  <menu>\n"
                           "    <item>\n      <type>2</type>\n      <name>Files</name>\n      <folder>\n"
                           "        <path>" + files + "</path>\n        <extra>0</extra>\n      </folder>\n"
                           "    </item>\n  </menu>\n</Launcher>\n";
  const std::string written = ReadFile(layout);
  Start();

  // The folder item, first without an action, is selected once the items
  // are in: its list opens right of the column, marked by the indicator.
  const WindowBox menu = ShowLauncher();
  ASSERT_NE(menu.id, 0u) << Output();
  const WindowBox list = OtherList(0, [] {});
  ASSERT_NE(list.id, 0u) << Log();
  EXPECT_GE(list.x, menu.x + kItemSize) << "right of the launcher menu";
  EXPECT_FALSE(Shown("Indicator").empty());

  ASSERT_TRUE(TrayButton(list, 2, 3)) << Log();
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(files + "/first.txt"); }));
  EXPECT_TRUE(fs::exists(root_ + "/data/Trash/files/first.txt")) << "in the trash";

  HideLauncher();
  EXPECT_EQ(ReadFile(layout), written) << "the folder browser leaves the layout alone";

  // Settings, the second item, once the folder's list is back: its menu's
  // third row.
  const WindowBox shown = ShowLauncher();
  ASSERT_TRUE(WaitShown(list.id));
  const WindowBox settings = OtherList(list.id, [&] { Click(shown.x + kItemSize / 2, ItemY(shown, 2, 1)); });
  ASSERT_NE(settings.id, 0u) << Log();
  // The question opens narrow and grows; clicks stop once it shows.
  Until([&] { Click(settings.x + 120, RowY(settings, 3, 2)); },
        [&] { return !Shown("Message Box Window").empty() || Ended(); });
  ASSERT_TRUE(AnswerYesUntilEnded()) << Log();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_;
  const std::string log = Log();
  EXPECT_NE(log.find("ListMenu::~ListMenu() called."), std::string::npos) << log;
  EXPECT_NE(log.find("TrayMenu::~TrayMenu() called."), std::string::npos) << log;
}

TEST_F(LauncherMenusProgram, ARemovedRowIsSavedAndTheOptionsAndTheGuideOpen) {
  Start();
  const WindowBox menu = ShowLauncher();
  ASSERT_NE(menu.id, 0u) << Output();
  // Quick Start opens its list once the items are in; its first row goes.
  const WindowBox quick = OtherList(0, [] {});
  ASSERT_NE(quick.id, 0u) << Log();
  const std::string layout = folder_ + "/Launcher.xml";
  ASSERT_TRUE(TrayButton(quick, 3, 3)) << Log();
  HideLauncher();
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(layout).find("Program Folder") != std::string::npos; })) << Log();
  const std::string check =
      "import sys, xml.etree.ElementTree as t\n"
      "names = [n.text for n in t.parse(sys.argv[1]).getroot().iter('name')]\n"
      "sys.exit(0 if 'User Guide' not in names and 'Program Folder' in names and 'Quick Start' in names else 1)\n";
  EXPECT_EQ(RunProgram({"/usr/bin/python3", "-c", check, layout}), 0) << ReadFile(layout);

  // Settings (the fifth item), Option, General: the launcher hides for the
  // preferences.
  const WindowBox shown = ShowLauncher();
  ASSERT_TRUE(WaitShown(quick.id));
  const WindowBox settings = OtherList(quick.id, [&] { Click(shown.x + kItemSize / 2, ItemY(shown, 5, 4)); });
  ASSERT_NE(settings.id, 0u) << Log();
  unsigned long options = 0;
  Until([&] { Click(settings.x + 120, RowY(settings, 3, 0)); },
        [&] {
          for (unsigned long id : Shown("List Menu"))
            if (id != settings.id && Geometry(id).x > settings.x) options = id;
          return options != 0;
        });
  ASSERT_NE(options, 0u) << Log();
  const WindowBox option = Geometry(options);
  Settle(option);
  EXPECT_EQ(option.x, settings.x + 182 - 10) << "beside the settings menu, overlapping it";
  EXPECT_TRUE(Until([&] { Click(option.x + 120, RowY(option, 6, 1)); },
                    [&] { return !Shown("Preferences - ZAQ Utils").empty(); }))
      << Log();
  EXPECT_TRUE(WaitUntil([] { return Shown("Launcher Menu").empty() && Shown("ZAQ Utils - Launcher").empty(); }))
      << "the launcher hides";
  // The preferences hold the launcher off until they close (the window
  // manager's close request, as its close box sends it).
  ASSERT_TRUE(Until(
      [] {
        for (unsigned long id : Shown("Preferences - ZAQ Utils")) hlv::platform::testing::RequestClose(id);
      },
      [] { return Shown("Preferences - ZAQ Utils").empty(); }))
      << Log();

  // Settings, Help, User Guide: the manual opens with the desktop's
  // handler of web pages (a recorder here) and the launcher hides.
  const WindowBox again = ShowLauncher();
  ASSERT_TRUE(WaitShown(quick.id));
  const WindowBox settingsAgain = OtherList(quick.id, [&] { Click(again.x + kItemSize / 2, ItemY(again, 5, 4)); });
  ASSERT_NE(settingsAgain.id, 0u) << Log();
  unsigned long help = 0;
  Until([&] { Click(settingsAgain.x + 120, RowY(settingsAgain, 3, 1)); },
        [&] {
          for (unsigned long id : Shown("List Menu"))
            if (id != settingsAgain.id && Geometry(id).x > settingsAgain.x) help = id;
          return help != 0;
        });
  ASSERT_NE(help, 0u) << Log();
  const WindowBox helpMenu = Geometry(help);
  Settle(helpMenu);
  EXPECT_TRUE(Until([&] { Click(helpMenu.x + 120, RowY(helpMenu, 2, 0)); },
                    [&] { return fs::exists(record_); }))
      << Log();
  EXPECT_NE(ReadFile(record_).find("Docs/manual/en_US/index.html"), std::string::npos) << ReadFile(record_);
  EXPECT_TRUE(WaitUntil([] { return Shown("Launcher Menu").empty(); })) << "the launcher hides for the guide";
}

}  // namespace
