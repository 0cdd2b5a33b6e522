// The 3D launcher's arithmetic without a display: the magnification and the
// camera z it stands for at the heights where the camera distance is
// negative, zero and positive, the zoom's clamp, and the wallpaper's fit.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <filesystem>

#include "helvar/ui/Bitmap.h"
#include "platform/files/tests/TempFolder.h"
#include "shell/desktop/LauncherCamera.h"
#include "shell/desktop/LauncherWallpaper.h"

namespace Helvar::UI {
namespace {

float DistanceAt(int height) { return (static_cast<float>(height) / 2500.0f - 0.55f) * 3456.0f; }

TEST(LauncherCamera, MagnificationRoundTripsAndTheZoomStaysInItsRange) {
  const struct {
    int height;
    bool writesBack;
  } heights[] = {{1080, true}, {1375, false}, {1440, true}};
  for (const auto& h : heights) {
    SCOPED_TRACE(h.height);
    const float c = DistanceAt(h.height);
    const float z = CameraZFromMagnification(170, c);
    EXPECT_EQ(z, 0.0f);
    EXPECT_EQ(CameraZFromMagnification(170 + 256, c), z) << "the low byte only";
    const auto back = MagnificationFromCameraZ(z, c);
    ASSERT_EQ(back.has_value(), h.writesBack);
    if (back) {
      EXPECT_EQ(*back, 170);
    }
    // Dragging 100 px up moves z by +100 where the range allows it.
    const float lower = std::min(c, -0.5f * c), upper = std::max(c, -0.5f * c);
    const float zoomed = ClampZoom(z + 100, c);
    EXPECT_EQ(zoomed, std::min(z + 100, upper));
    EXPECT_EQ(ClampZoom(-1e6f, c), lower);
    EXPECT_EQ(ClampZoom(1e6f, c), upper);
    EXPECT_LE(lower, upper);
  }
  // At 1080 the ends are -d and d / 2, and the zoom above writes 211.
  const float c = DistanceAt(1080);
  EXPECT_EQ(CameraZFromMagnification(0, c), -407.0f);
  EXPECT_EQ(CameraZFromMagnification(255, c), 203.0f);
  EXPECT_EQ(MagnificationFromCameraZ(ClampZoom(100, c), c), 211);
  // Reading back what was written gives the z it came from, within a step.
  for (int m = 0; m <= 255; m += 17) {
    const float z = CameraZFromMagnification(m, c);
    EXPECT_NEAR(CameraZFromMagnification(*MagnificationFromCameraZ(z, c), c), z, 3.0f) << m;
  }
}

TEST(LauncherWallpaper, FitsInto2048KeepingTheAspectTopRowFirst) {
  wxInitAllImageHandlers();
  ::TempFolder folder;
  const struct {
    int width, height, fittedWidth, fittedHeight;
  } cases[] = {{4096, 1024, 2048, 512}, {1000, 3000, 682, 2048}, {4096, 1, 2048, 1}, {640, 480, 640, 480}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    // Red on top, blue below: the engine must get the red rows first.
    wxImage picture(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const bool top = y < (c.height + 1) / 2;
        picture.SetRGB(x, y, top ? 255 : 0, 0, top ? 0 : 255);
      }
    const std::string path = folder.path() + "/wallpaper.png";
    ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
    const Bitmap wallpaper = LoadWallpaper(path);
    ASSERT_TRUE(wallpaper.IsOk());
    EXPECT_EQ(wallpaper.GetWidth(), c.fittedWidth);
    EXPECT_EQ(wallpaper.GetHeight(), c.fittedHeight);
    EXPECT_EQ(wallpaper.GetPixels()[0] & 0xFFFFFFu, 0xFF0000u) << "first row from the picture's top";
    EXPECT_EQ(wallpaper.GetPixels()[0] >> 24, 255u) << "opaque";
  }
  EXPECT_FALSE(LoadWallpaper(folder.path() + "/missing.png").IsOk());
  EXPECT_FALSE(LoadWallpaper("").IsOk());
}

}  // namespace
}  // namespace Helvar::UI
