// A layered window showing a picture of the screen that the X server keeps,
// dimmed by a colour the server blends over it: at the first map, after
// each push, after an exposure; parts of the picture off the screen are
// black; a server that cannot keep the picture says so and the window
// still takes ordinary pictures.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "NoRender.h"
#include "ScreenMatch.h"
#include "platform/window/StagingImage.h"
// Last: Xlib's macros would break the test framework's headers.
#include <X11/Xlib.h>

namespace {

// While on, the server refuses the memory of every pixmap (a zero width is
// refused as one that cannot be had).
std::atomic<bool> refuse_pixmaps{false};

}  // namespace

extern "C" Pixmap XCreatePixmap(Display* display, Drawable drawable, unsigned width, unsigned height,
                                unsigned depth) {
  using Create = Pixmap (*)(Display*, Drawable, unsigned, unsigned, unsigned);
  static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "XCreatePixmap"));
  return next(display, drawable, refuse_pixmaps ? 0 : width, height, depth);
}

namespace hlv::platform::testing {
namespace {

// The patch on the screen, partly inside the kept rectangle, whose left
// columns lie off the screen; the window showing it stands elsewhere.
constexpr int kPatchX = 0, kPatchY = 300, kPatchW = 96, kPatchH = 64;
constexpr int kKeptX = -16, kKeptY = 290, kKeptW = 140, kKeptH = 90;
constexpr int kShownX = 400, kShownY = 100;

Picture Ramps() {
  Picture picture(kPatchW, kPatchH);
  for (int y = 0; y < kPatchH; ++y)
    for (int x = 0; x < kPatchW; ++x)
      picture.At(x, y) = 0xFF000000u | std::uint32_t(x * 2 + 40) << 16 | std::uint32_t(y * 3 + 20) << 8 |
                         std::uint32_t((x + y) * 2 & 0xFF);
  return picture;
}

// The kept rectangle of `screen` (black off the screen) with the
// premultiplied `colour` at `alpha` over it, rounded once per channel as
// the program's own blend does; the server's may differ by 1.
Picture Dimmed(const ReferenceScreen& screen, std::uint32_t colour, std::uint8_t alpha) {
  const std::uint32_t over = FoldAlpha(colour, alpha);
  const std::uint32_t rest = 255 - (over >> 24);
  Picture picture(kKeptW, kKeptH);
  for (int y = 0; y < kKeptH; ++y)
    for (int x = 0; x < kKeptW; ++x) {
      const int sx = kKeptX + x, sy = kKeptY + y;
      const std::uint32_t under = sx < 0 || sy < 0 ? 0 : screen.At(sx, sy);
      std::uint32_t pixel = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t top = (colour >> shift & 0xFF) * alpha, below = (under >> shift & 0xFF) * rest;
        pixel |= (top + below + 127) / 255 << shift;
      }
      picture.At(x, y) = pixel;
    }
  return picture;
}

void ExpectShown(const ReferenceScreen& desktop, const Picture& patch, std::uint32_t colour, std::uint8_t alpha) {
  ReferenceScreen screen(0);
  screen.Source(patch, kPatchX, kPatchY);
  screen.Source(Dimmed(desktop, colour, alpha), kShownX, kShownY);
  ExpectScreen(kShownX, kShownY, kKeptW, kKeptH, screen);
}

TEST(ServerBackdropTest, AWindowShowsTheKeptScreenDimmedAtEachPushAndAfterAnExposure) {
  // A compositor draws the screen from windows of its own: what the root
  // holds is not what the screen shows, and no window needs a kept screen.
  if (ExpectCompositor()) GTEST_SKIP() << "needs a display without compositor";
  const Picture patch = Ramps();
  auto& source = *new LayeredFrame(nullptr, "patch");
  ShowAt(source, patch, kPatchX, kPatchY);
  ReferenceScreen desktop(0);
  desktop.Source(patch, kPatchX, kPatchY);
  ExpectScreen(kPatchX, kPatchY, kPatchW, kPatchH, desktop);

  auto& window = *new LayeredFrame(nullptr, "kept screen");
  ASSERT_TRUE(window.KeepScreen(wxRect(kKeptX, kKeptY, kKeptW, kKeptH)));
  // Pushed before the map, as the launcher's first frame is.
  ASSERT_TRUE(window.PushOverScreen(0, 0, wxPoint(kShownX, kShownY)));
  ShowViewable(window);
  ExpectShown(desktop, patch, 0, 0);
  const std::uint32_t colour = 0x96402010u;
  for (const std::uint8_t alpha : {30, 150, 255}) {
    SCOPED_TRACE("alpha " + std::to_string(alpha));
    ASSERT_TRUE(window.PushOverScreen(colour, alpha, wxPoint(kShownX, kShownY)));
    Settle();
    ExpectShown(desktop, patch, colour, alpha);
  }

  // A window over it and gone again: the server composes the lost part anew.
  auto& cover = *new LayeredFrame(nullptr, "cover");
  ShowAt(cover, Picture(60, 40, 0xFFFFFFFFu), kShownX + 30, kShownY + 20);
  cover.Destroy();
  Settle();
  ExpectShown(desktop, patch, colour, 255);

  // Hidden and shown again with a push at opacity 0 in between: the window
  // maps with the kept screen as it is.
  window.Hide();
  Settle();
  ASSERT_TRUE(window.PushOverScreen(colour, 0, wxPoint(kShownX, kShownY)));
  ShowViewable(window);
  ExpectShown(desktop, patch, colour, 0);
  window.Destroy();
  source.Destroy();
  Settle();
}

TEST(ServerBackdropTest, AServerThatCannotKeepTheScreenRefusesAndTheWindowTakesPicturesStill) {
  for (const bool render : {false, true}) {
    SCOPED_TRACE(render ? "no memory" : "no RENDER");
    auto& window = *new LayeredFrame(nullptr, "refused");
    bool kept = true;
    if (render) {
      refuse_pixmaps = true;
      kept = window.KeepScreen(wxRect(kKeptX, kKeptY, kKeptW, kKeptH));
      refuse_pixmaps = false;
    } else {
      const NoRender refused;
      kept = window.KeepScreen(wxRect(kKeptX, kKeptY, kKeptW, kKeptH));
    }
    EXPECT_FALSE(kept);
    EXPECT_FALSE(window.PushOverScreen(0, 0, wxPoint(kShownX, kShownY)));
    const Picture picture(kKeptW, kKeptH, 0xFF336699u);
    ShowAt(window, picture, kShownX, kShownY);
    ReferenceScreen screen(0);
    screen.Source(picture, kShownX, kShownY);
    ExpectScreen(kShownX, kShownY, kKeptW, kKeptH, screen);
    window.Destroy();
    Settle();
  }
}

}  // namespace
}  // namespace hlv::platform::testing
