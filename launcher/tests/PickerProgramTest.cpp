// zaq-utils reaching the data picker as a plug-in's settings do: the
// launcher's Settings, Option and Plug-ins lists, the fixture plug-in's row,
// whose settings run "Choose a value..."; a value and OK hand the record to
// the plug-in, which writes it where the test reads it with xml.etree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "launcher/tests/LauncherOnScreen.h"

namespace {

namespace fs = std::filesystem;
using hlv::platform::testing::RunProgram;

constexpr int kWidth = 1920, kHeight = 1080;
// The picker's tree: rows of 21 from the top, the first at 17.
constexpr int kTreeRowPitch = 21, kFirstTreeRow = 17;

class PickerProgram : public LauncherOnScreen {
 protected:
  void SetUp() override {
    LauncherOnScreen::SetUp();
    WriteLauncherOnlySettings();
    fs::create_directories(folder_ + "/Plugins/Picker");
    fs::copy_file(HLV_PICKER_FIXTURE, folder_ + "/Plugins/Picker/addon64.so");
  }
};

TEST_F(PickerProgram, AFixturesSettingsPickAValueThroughTheDataPicker) {
  const std::string record = root_ + "/picked.xml";
  Spawn({"HLV_PICKED_DATA=" + record});
  ASSERT_TRUE(WaitUntil([&] { return Ended() || fs::exists(Socket()); }, 60000)) << Output();
  ASSERT_FALSE(Ended()) << Output();
  RunProgram({"xdotool", "mousemove", std::to_string(kWidth / 2), std::to_string(kHeight / 2)});

  // Settings (the fifth item), Option, Plug-ins, the one plug-in; the first
  // item's list shows with the launcher.
  const WindowBox shown = ShowLauncher();
  const WindowBox quick = OtherList(0, [] {});
  const WindowBox settings = OtherList(quick.id, [&] { Click(shown.x + kItemSize / 2, ItemY(shown, 5, 4)); });
  ASSERT_NE(settings.id, 0u) << Output();
  const WindowBox options = OtherList(settings.id, [&] { Click(settings.x + 120, RowY(settings, 3, 0)); });
  ASSERT_NE(options.id, 0u) << Output();
  const WindowBox plugins =
      OtherList({settings.id, options.id}, [&] { Click(options.x + 120, RowY(options, 6, 5)); });
  ASSERT_NE(plugins.id, 0u) << Output();
  ASSERT_TRUE(Until([&] { Click(plugins.x + 120, RowY(plugins, 1, 0)); },
                    [] { return !Shown("Choose a value...").empty(); }))
      << Output();

  // System Data's first value, then OK (left of Cancel at the bottom).
  const WindowBox picker = Client(Shown("Choose a value...")[0]);
  EXPECT_TRUE(Until(
      [&] {
        Click(picker.x + 100, picker.y + kFirstTreeRow + 2 * kTreeRowPitch);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Click(picker.x + picker.width - 140, picker.y + picker.height - 28);
      },
      [&] { return fs::exists(record); }))
      << Output();
  const std::string check =
      "import sys, xml.etree.ElementTree as t\n"
      "r = t.parse(sys.argv[1]).getroot()\n"
      "got = (r.findtext('source'), r.findtext('data'), r.findtext('value'))\n"
      "want = ('266BBF41-B436-4668-A03B-6F1309FAE440', 'AE958FE5-785E-4C1D-9DAE-7FA7890870A5', '0')\n"
      "sys.exit(0 if got == want else print(got) or 1)\n";
  EXPECT_EQ(RunProgram({"/usr/bin/python3", "-c", check, record}), 0) << ReadFile(record);
  EXPECT_TRUE(WaitUntil([] { return Shown("Choose a value...").empty(); }));
}

}  // namespace
