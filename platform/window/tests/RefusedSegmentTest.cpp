// A layered window whose shared image the server refuses: the program's
// first segment was taken, so later attaches are not waited for, and the
// refusal must still end in plain images instead of the toolkit's X error
// handler (which ends the program).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "ScreenMatch.h"
// Last: Xlib's macros would break the test framework's headers.
#include <X11/Xlib.h>
#include <xcb/shm.h>

namespace {

// While on, every shared-memory attach names a segment that does not exist,
// as a server that cannot reach ours (another machine's, a restricted one)
// answers.
std::atomic<bool> refuse_segments{false};

}  // namespace

extern "C" xcb_void_cookie_t xcb_shm_attach_checked(xcb_connection_t* connection, xcb_shm_seg_t segment,
                                                    std::uint32_t shmid, std::uint8_t read_only) {
  using Attach = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_shm_seg_t, std::uint32_t, std::uint8_t);
  static const auto next = reinterpret_cast<Attach>(dlsym(RTLD_NEXT, "xcb_shm_attach_checked"));
  return next(connection, segment, refuse_segments ? 0xFFFFFFFFu : shmid, read_only);
}

namespace hlv::platform::testing {
namespace {

class RefusedSegments {
 public:
  RefusedSegments() { refuse_segments = true; }
  ~RefusedSegments() { refuse_segments = false; }
};

constexpr int kX = 400, kY = 300;

// Opaque rows of colour ramps, so that a row out of place shows.
Picture Ramps(int width, int height) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.At(x, y) = 0xFF000000u | std::uint32_t(y * 3 & 0xFF) << 16 | std::uint32_t(x * 2 & 0xFF) << 8;
  return picture;
}

void ExpectOnScreen(const Picture& picture) {
  ReferenceScreen screen(0);
  screen.Source(picture, kX, kY);
  ExpectScreen(kX, kY, picture.width, picture.height, screen);
}

TEST(RefusedSegmentTest, AWindowWhoseSegmentTheServerRefusesShowsItsPictures) {
  // The program's first segment, which the server takes.
  auto& first = *new LayeredFrame(nullptr, "first segment");
  ShowAt(first, Picture(8, 8, 0xFF336699u), 20, 20);

  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "a larger picture of a shown window" : "the first picture of a hidden window");
    auto& window = *new LayeredFrame(nullptr, "refused segment");
    Picture picture = Ramps(96, 64);
    std::optional<RefusedSegments> refused;
    if (shown) {
      ShowAt(window, picture, kX, kY);
      ExpectOnScreen(picture);
      // Put at once, before the answer to its attach has come.
      picture = Ramps(120, 80);
      refused.emplace();
      ASSERT_TRUE(window.Push(picture.View(), wxPoint(kX, kY), 255));
      Settle();
    } else {
      refused.emplace();
      ShowAt(window, picture, kX, kY);
    }
    ExpectOnScreen(picture);
    // Rows of the window's picture.
    for (int x = 0; x < picture.width; ++x) picture.At(x, 10) = 0xFFFFFFFFu;
    ASSERT_TRUE(window.Push(picture.View(), wxPoint(kX, kY), 255, RowRange{10, 1}));
    Settle();
    ExpectOnScreen(picture);
    window.Destroy();
    Settle();
  }
  first.Destroy();
  Settle();
}

}  // namespace
}  // namespace hlv::platform::testing
