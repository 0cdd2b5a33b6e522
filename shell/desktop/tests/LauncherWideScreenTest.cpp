// The launcher on a display wider than any bitmap may be (scripts/xtest
// --screen 16400x32): its 2D canvas keeps one row, yet refuses a size a
// whole bitmap could not have.
#include "StdoutCapture.h"
#include "core/sound/tests/MemoryConfig.h"
#include "helvar/CoreSettings.h"
#include "helvar/ui/Bitmap.h"
#include "shell/desktop/tests/LauncherFixture.h"

namespace Helvar::UI::test {
namespace {

using LauncherWideScreenTest = LauncherFixture;

TEST_F(LauncherWideScreenTest, ACanvasTooLargeForABitmapIsRefusedAndTheLauncherStillShowsAndHides) {
  ASSERT_FALSE(Bitmap::Holds(16400, 32)) << "the display is not too large";
  // The launcher's own first switch, in SetUp, met the same display.
  ASSERT_EQ(launcher().GetMode(), Launcher::NONE);
  Helvar::test::MemoryConfig config;
  CoreSettings::Appearance::LaunchMode.Write(config, false);
  StdoutCapture capture;
  launcher().Config(config);
  const std::string log = capture.Text();
  EXPECT_NE(log.find("Cannot resize launcher canvas."), std::string::npos) << log;
  EXPECT_NE(log.find("Failed to switch target mode."), std::string::npos) << log;
  EXPECT_EQ(launcher().GetMode(), Launcher::NONE) << "the mode stays";
  EXPECT_EQ(launcher().CanvasPicture().width, 0) << "the canvas keeps its size";

  ShowFully();
  EXPECT_TRUE(launcher().IsShown());
  EXPECT_EQ(scene.displaySpace, (Rect{0, 0, 16400, 32}));
  EXPECT_EQ(launcher().CanvasPicture().width, 0) << "the show's resize is refused too";
  launcher().ShowLauncher(false);
  RunAnimation();
  EXPECT_FALSE(launcher().IsShown());
}

}  // namespace
}  // namespace Helvar::UI::test
