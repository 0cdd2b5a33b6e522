// The theme switch from outside: a host with the real core and three
// themes opens the chooser; xdotool clicks "next", waits for the arrow
// before it to light up, then clicks "yes"; the chosen theme's id is in
// core.xml in upper case (read with xmllint).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <regex>
#include <thread>

#include <wx/image.h>
#include <wx/init.h>

#include "core/lifecycle/tests/ProgramFolder.h"
#include "platform/process/tests/RunProgram.h"
#include "shell/chooser/tests/ChooserPictures.h"

namespace {

using namespace Helvar::test;
using hlv::testing::RunProgram;

// The box is centred on the 1920 x 1080 display: its corner at (785, 365).
constexpr int BOX_X = 785, BOX_Y = 365;
// Screen points worked out from the box's corner: the arrows lie at x 819 and 1101 on row 461, the
// yes button at (885, 667).
constexpr int PREVIOUS_X = BOX_X + 34, NEXT_X = BOX_X + 316, ARROW_Y = BOX_Y + 96;
constexpr int YES_X = BOX_X + 100, YES_Y = BOX_Y + 302;
// The colour of the normal picture alone: hover and press end in 11 and 12. A dimmed arrow mixes
// with the background and does not match either.
constexpr std::uint32_t PREVIOUS_RGB = 0xC01010;

// Runs a shell command and returns its standard output, empty when the pipe cannot be opened.
std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

// The screen's colour at (x, y) as 0xRRGGBB, read with ImageMagick.
long ScreenPixel(int x, int y) {
  const std::string text = Output("import -silent -window root -depth 8 -crop 1x1+" + std::to_string(x) + "+" +
                                  std::to_string(y) + " txt:- 2>/dev/null");
  std::smatch m;
  // Text such as "#10C010" gives 0x10C010; -1, which equals no colour, means that no reading was
  // made.
  return std::regex_search(text, m, std::regex("#([0-9A-Fa-f]{6})")) ? std::stol(m[1], nullptr, 16) : -1;
}

// Polls until the colour matches exactly, 40 seconds pass or stop is set, so that the join need
// not sit out the deadline once the host has ended.
bool WaitForPixel(int x, int y, std::uint32_t rgb, const std::atomic<bool>& stop) {
  const auto deadline = Clock::now() + std::chrono::seconds(40);
  while (!stop && Clock::now() < deadline) {
    if (ScreenPixel(x, y) == static_cast<long>(rgb)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class ChooserEndToEnd : public ProgramFolder {
 protected:
  ChooserEndToEnd() : ProgramFolder(HLV_CHOOSER_HOST) {}
  void SetUp() override {
    ProgramFolder::SetUp();
    wxInitializer toolkit;
    wxImage::AddHandler(new wxPNGHandler);
    for (const auto& icon : CHOOSER_ICONS) WritePicture(icon.path, icon.width, icon.height, [&](int) { return icon.rgb; });
    WritePicture("Images/background/dialog.png", 350, 253, DialogRow);
  }
  template <class RowColour>
  void WritePicture(const std::string& relative, int width, int height, RowColour colour) {
    const fs::path path = fs::path(folder_) / relative;
    fs::create_directories(path.parent_path());
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
      const std::uint32_t rgb = colour(y);
      image.SetRGB(wxRect(0, y, width, 1), (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    // A failed save leaves only this function, but gtest then skips the test body because the
    // failure is fatal.
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG)) << relative;
  }
};

TEST_F(ChooserEndToEnd, NextThenYesStoresTheSecondTheme) {
  // Parks the pointer outside the box, as a hovered arrow shows another picture.
  RunProgram({"xdotool", "mousemove", "5", "5"});
  std::atomic<bool> stop{false};
  // Plain bools will do: the user thread writes them and the test reads them only after the join.
  bool nextSeen = false, previousLit = false;
  std::thread user([&] {
    nextSeen = WaitForPixel(NEXT_X, ARROW_Y, NEXT_RGB, stop);
    if (!nextSeen) return;
    RunProgram({"xdotool", "mousemove", std::to_string(NEXT_X), std::to_string(ARROW_Y), "click", "1"});
    // Yes must wait for this: the arrow lights when the selection leaves entry 0, and an earlier
    // click could store the first theme.
    previousLit = WaitForPixel(PREVIOUS_X, ARROW_Y, PREVIOUS_RGB, stop);
    if (!previousLit) return;
    RunProgram({"xdotool", "mousemove", std::to_string(YES_X), std::to_string(YES_Y), "click", "1"});
  });
  int exitCode = -1;
  const auto output = Texts(Run("", &exitCode));
  stop = true;
  user.join();
  EXPECT_TRUE(nextSeen) << "the chooser opened with its arrows";
  EXPECT_TRUE(previousLit) << "\"next\" moved the selection";
  EXPECT_EQ(exitCode, 0);
  EXPECT_NE(IndexOf(output, "switch: 0"), -1);
  const std::string value =
      Output("xmllint --xpath 'string(//config[@catalog=\"Appearance\"]/property[@key=\"ThemeID\"]/@value)' " +
             Quoted(folder_ + "/Configs/core.xml"));
  // Cuts the newline that xmllint prints. With no output find_last_not_of gives npos, npos + 1
  // wraps to 0 and an empty string is compared.
  EXPECT_EQ(value.substr(0, value.find_last_not_of('\n') + 1), "5EC70000-0000-0000-0000-000000000002");
}

}  // namespace
