// What a layered window looks like on screen: with a compositor its pixels
// are blended over what lies below; without one it is cut to its opaque
// pixels.
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "CompositorAnnouncement.h"
#include "ScreenMatch.h"
// Xlib last: its macros (None, Bool) clash with names of the headers above.
#include <X11/Xlib.h>

namespace hlv::platform {

// Names the modes in failure messages.
void PrintTo(SurfaceMode mode, std::ostream* out) {
  *out << (mode == SurfaceMode::kComposited ? "composited" : mode == SurfaceMode::kShaped ? "shaped" : "opaque");
}

namespace testing {
namespace {

constexpr int kBackX = 40, kBackY = 30, kBackW = 220, kBackH = 160;
constexpr int kFrontX = 90, kFrontY = 60, kFrontW = 96, kFrontH = 64;
constexpr std::uint8_t kOpacity = 200;

// An opaque background with colour ramps, so that a wrong blend shows.
Picture Background() {
  Picture p(kBackW, kBackH);
  for (int y = 0; y < kBackH; ++y)
    for (int x = 0; x < kBackW; ++x)
      p.At(x, y) = 0xFF000000u | (static_cast<std::uint32_t>(x * 255 / kBackW) << 16) |
                   (static_cast<std::uint32_t>(y * 255 / kBackH) << 8) | static_cast<std::uint32_t>((x + y) & 0xFF);
  return p;
}

struct Scene {
  // Toolkit windows delete themselves after Destroy.
  LayeredFrame& back = *new LayeredFrame(nullptr, "background");
  LayeredFrame& front = *new LayeredFrame(nullptr, "layered");
  Picture back_picture = Background();
  Picture front_picture = AlphaRamps(kFrontW, kFrontH);
  Scene() {
    ShowAt(back, back_picture, kBackX, kBackY);
    ShowAt(front, front_picture, kFrontX, kFrontY, kOpacity);
  }
  ~Scene() {
    front.Destroy();
    back.Destroy();
    Settle();
  }
  // Ten rows change on the shown window: a band of opaque colour on the
  // left and nothing on the right, pushed as a partial update.
  void ChangeTenRows() {
    for (int y = 20; y < 30; ++y)
      for (int x = 0; x < kFrontW; ++x) front_picture.At(x, y) = x < kFrontW / 2 ? 0xFF3366CCu : 0u;
    front.Push(front_picture.View(), wxPoint(kFrontX, kFrontY), kOpacity, RowRange{20, 10});
  }
  // What the screen should show: the background, then the layered window
  // as `show_front` puts it there.
  template <typename ShowFront>
  void Expect(ShowFront show_front) const {
    ReferenceScreen expected(0);
    expected.Source(back_picture, kBackX, kBackY);
    show_front(expected);
    ExpectScreen(kFrontX - 4, kFrontY - 4, kFrontW + 8, kFrontH + 8, expected);
  }
  // Hides the front window once the screen shows its picture, and returns
  // once the screen shows it gone. A compositor that lags behind (xcompmgr
  // on a busy machine) may not yet have read the damage of the window's
  // last drawing when the window is shown again: the server then reports
  // no damage for the next drawing (the window's damage was never emptied),
  // the compositor takes the new map for a window nothing was drawn into
  // yet, and it never paints the picture the window holds. Once the screen
  // shows the window gone, the compositor has read everything before.
  void HideOnceShown(const Picture& shown, bool composited) {
    Expect([&](ReferenceScreen& screen) {
      if (composited)
        screen.Over(shown, kFrontX, kFrontY, kOpacity);
      else
        screen.Shaped(shown, kFrontX, kFrontY, kOpacity);
    });
    front.Show(false);
    Settle();
    Expect([](ReferenceScreen&) {});
  }
};

TEST(LayeredPictureTest, CompositedWindowBlendsOverWhatLiesBelow) {
  if (!ExpectCompositor()) GTEST_SKIP() << "needs a compositor";
  Scene scene;
  EXPECT_EQ(scene.front.surface_mode(), SurfaceMode::kComposited);

  auto blended = [&](ReferenceScreen& screen) { screen.Over(scene.front_picture, kFrontX, kFrontY, kOpacity); };
  scene.Expect(blended);
  scene.ChangeTenRows();
  scene.Expect(blended);
}

TEST(LayeredPictureTest, WithoutCompositorTheWindowIsCutToItsOpaquePixels) {
  if (ExpectCompositor()) GTEST_SKIP() << "needs a display without compositor";
  Scene scene;
  EXPECT_EQ(scene.front.surface_mode(), SurfaceMode::kShaped);
  auto cut = [&](ReferenceScreen& screen) { screen.Shaped(scene.front_picture, kFrontX, kFrontY, kOpacity); };
  scene.Expect(cut);
  // The outline follows the changed rows.
  scene.ChangeTenRows();
  scene.Expect(cut);
}

TEST(LayeredPictureTest, SmallerPictureAfterALargerOneShowsWhole) {
  // The window keeps the larger picture's memory: the smaller one is laid
  // in its corner with the larger one's row length.
  Scene scene;
  const bool composited = ExpectCompositor();
  auto shown = [&](ReferenceScreen& screen) {
    if (composited)
      screen.Over(scene.front_picture, kFrontX, kFrontY, kOpacity);
    else
      screen.Shaped(scene.front_picture, kFrontX, kFrontY, kOpacity);
  };
  const Picture larger = AlphaRamps(kFrontW + 50, kFrontH + 30);
  scene.front.Push(larger.View(), wxPoint(kFrontX, kFrontY), kOpacity);
  scene.front_picture = AlphaRamps(kFrontW - 31, kFrontH - 17);
  scene.front.Push(scene.front_picture.View(), wxPoint(kFrontX, kFrontY), kOpacity);
  scene.Expect(shown);
  scene.front_picture = AlphaRamps(kFrontW, kFrontH);
  scene.front.Push(scene.front_picture.View(), wxPoint(kFrontX, kFrontY), kOpacity);
  scene.Expect(shown);
}

TEST(LayeredPictureTest, AFadeShowsThePictureAtEachOpacity) {
  // Each step of a fade changes the opacity alone; a compositor takes it as
  // the window's own, over the pixels staged once.
  Scene scene;
  const bool composited = ExpectCompositor();
  for (int opacity : {0, 90, 255, 30}) {
    scene.front.Push(scene.front_picture.View(), wxPoint(kFrontX, kFrontY), static_cast<std::uint8_t>(opacity),
                     RowRange{0, 0});
    SCOPED_TRACE("opacity " + std::to_string(opacity));
    scene.Expect([&](ReferenceScreen& screen) {
      if (composited)
        screen.Over(scene.front_picture, kFrontX, kFrontY, static_cast<std::uint8_t>(opacity));
      else
        screen.Shaped(scene.front_picture, kFrontX, kFrontY, static_cast<std::uint8_t>(opacity));
    });
  }
}

TEST(LayeredPictureTest, AWindowShownAgainShowsWhatWasStagedWhileItWasHidden) {
  // The launcher's show: a picture pushed at opacity 0 while the window is
  // hidden (where no put reaches the screen), the map, then a new opacity
  // alone. The window shows that picture from its map on, whether or not a
  // window manager maps it late.
  Scene scene;
  const bool composited = ExpectCompositor();
  scene.HideOnceShown(scene.front_picture, composited);
  for (int y = 0; y < kFrontH; y += 2)
    for (int x = 0; x < kFrontW; ++x) scene.front_picture.At(x, y) = 0xFFCC6633u;
  scene.front.Push(scene.front_picture.View(), wxPoint(kFrontX, kFrontY), 0);
  ShowViewable(scene.front);
  scene.front.Push(scene.front_picture.View(), wxPoint(kFrontX, kFrontY), kOpacity, RowRange{0, 0});
  Settle();
  scene.Expect([&](ReferenceScreen& screen) {
    if (composited)
      screen.Over(scene.front_picture, kFrontX, kFrontY, kOpacity);
    else
      screen.Shaped(scene.front_picture, kFrontX, kFrontY, kOpacity);
  });
}

TEST(LayeredPictureTest, APictureOfOneColourShowsWholeAfterAHideAndBesidePicturesOfRows) {
  // One row repeated (a compositor's server fills it in): shown, pushed at
  // opacity 0 while hidden and shown again as the launcher's background
  // is, then replaced by a picture of its own rows and back.
  Scene scene;
  const bool composited = ExpectCompositor();
  const wxPoint at(kFrontX, kFrontY);
  auto expect = [&](const Picture& picture) {
    scene.Expect([&](ReferenceScreen& screen) {
      if (composited)
        screen.Over(picture, kFrontX, kFrontY, kOpacity);
      else
        screen.Shaped(picture, kFrontX, kFrontY, kOpacity);
    });
  };
  for (std::uint32_t colour : {0xC0603010u, 0xFF204060u}) {
    SCOPED_TRACE("colour " + std::to_string(colour));
    const Picture row(kFrontW, 1, colour);
    const PixelView one_colour{row.pixels.data(), kFrontW, kFrontH, 0};
    const Picture whole(kFrontW, kFrontH, colour);
    scene.front.Push(one_colour, at, kOpacity);
    scene.HideOnceShown(whole, composited);
    scene.front.Push(one_colour, at, 0, RowRange{0, 0});
    ShowViewable(scene.front);
    scene.front.Push(one_colour, at, kOpacity, RowRange{0, 0});
    Settle();
    expect(whole);
    scene.front.Push(scene.front_picture.View(), at, kOpacity);
    expect(scene.front_picture);
  }
}

// The signal handlers that serve `frame` on its two widgets, the toolkit's
// and the window's own, and whoever's follow its map and unmap (its
// surface's among them).
guint HandlersServing(LayeredFrame& frame) {
  guint count = 0;
  auto* top = static_cast<GtkWidget*>(frame.GetHandle());
  for (GtkWidget* widget : {top, frame.m_wxwindow}) {
    const auto data = static_cast<gpointer>(static_cast<wxWindow*>(&frame));
    count += g_signal_handlers_block_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, data);
    g_signal_handlers_unblock_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, data);
  }
  for (const char* name : {"map", "unmap"}) {
    const guint id = g_signal_lookup(name, GTK_TYPE_WIDGET);
    count += g_signal_handlers_block_matched(top, G_SIGNAL_MATCH_ID, id, 0, nullptr, nullptr, nullptr);
    g_signal_handlers_unblock_matched(top, G_SIGNAL_MATCH_ID, id, 0, nullptr, nullptr, nullptr);
  }
  return count;
}

TEST(LayeredPictureTest, TheNextShowFollowsACompositorThatStartedOrEndedMeanwhile) {
  // A hidden window made before a compositor started (or ended) is made
  // again at its next show with the visual the display now asks for, and
  // shows the picture it held at the opacity it had, with no push of its
  // owner. Before each show the screen is cleared of the hidden window's
  // last pixels: the window below would repair them only once the toolkit
  // got round to its exposure, and a picture still on the screen would pass
  // for one carried over.
  if (ExpectCompositor()) GTEST_SKIP() << "needs a display without compositor";
  constexpr std::uint32_t kColour = 0xC0603010u;
  const Picture rows = AlphaRamps(kFrontW, kFrontH), row(kFrontW, 1, kColour), whole(kFrontW, kFrontH, kColour);
  const struct {
    const char* name;
    PixelView view;
    const Picture& shown;
  } cases[] = {{"a picture of rows", rows.View(), rows},
               {"one row repeated (filled in under a compositor)", {row.pixels.data(), kFrontW, kFrontH, 0}, whole}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    ASSERT_EQ(scene.front.surface_mode(), SurfaceMode::kShaped);
    const wxPoint at(kFrontX, kFrontY);
    const guint handlers = HandlersServing(scene.front);
    auto hideAndClear = [&] {
      scene.front.Show(false);
      scene.back.Push(scene.back_picture.View(), wxPoint(kBackX, kBackY), 255);
      Settle();
      scene.Expect([](ReferenceScreen&) {});
    };

    // Fully opaque, so that the server's own drawing shows the picture as
    // it was staged.
    scene.front.Push(c.view, at, 255);
    std::optional<CompositorAnnouncement> compositor;
    compositor.emplace();
    ASSERT_TRUE(compositor->ok());
    ASSERT_TRUE(ToolkitSeesCompositor(true));
    EXPECT_EQ(scene.front.surface_mode(), SurfaceMode::kShaped) << "a shown window keeps its mode";
    hideAndClear();
    ShowViewable(scene.front);
    EXPECT_EQ(scene.front.surface_mode(), SurfaceMode::kComposited) << "a compositor that started";
    scene.Expect([&](ReferenceScreen& screen) { screen.Source(c.shown, kFrontX, kFrontY); });

    scene.front.Push(c.view, at, kOpacity, RowRange{0, 0});
    hideAndClear();
    compositor.reset();
    ASSERT_TRUE(ToolkitSeesCompositor(false));
    ShowViewable(scene.front);
    EXPECT_EQ(scene.front.surface_mode(), SurfaceMode::kShaped) << "a compositor that ended";
    scene.Expect([&](ReferenceScreen& screen) { screen.Shaped(c.shown, kFrontX, kFrontY, kOpacity); });
    EXPECT_EQ(HandlersServing(scene.front), handlers) << "the window made twice holds no more handlers";
  }
}

// Notes the mode the window is in whenever the show message arrives.
class ModeAtShow : public LayeredFrame {
 public:
  ModeAtShow() : LayeredFrame(nullptr, "mode at show") {}
  MessageResult WindowProc(MessageId message, WParam w, LParam l) override {
    if (message == msg::kShowWindow && w != 0) seen.push_back(surface_mode());
    return LayeredFrame::WindowProc(message, w, l);
  }
  std::vector<SurfaceMode> seen;
};

TEST(LayeredPictureTest, TheShowMessageFindsTheWindowInTheModeItShowsIn) {
  // Owners prepare their first picture on the show message (without a
  // compositor the launcher reads the desktop it will dim): a compositor
  // that started or ended while the window was hidden is followed first.
  if (ExpectCompositor()) GTEST_SKIP() << "needs a display without compositor";
  // Toolkit windows delete themselves after Destroy.
  ModeAtShow& frame = *new ModeAtShow;
  ShowAt(frame, Picture(8, 8, 0xFF336699u), kFrontX, kFrontY);
  std::optional<CompositorAnnouncement> compositor;
  for (bool running : {true, false}) {
    frame.Show(false);
    if (running)
      compositor.emplace();
    else
      compositor.reset();
    ASSERT_TRUE(ToolkitSeesCompositor(running));
    ShowViewable(frame);
  }
  EXPECT_EQ(frame.seen, (std::vector<SurfaceMode>{SurfaceMode::kShaped, SurfaceMode::kComposited, SurfaceMode::kShaped}));
  frame.Destroy();
  Settle();
}

// A picture written row by row into the staging memory replaces one with
// alpha at another opacity: the whole window, opaque, the right way up.
TEST(LayeredPictureTest, APictureWrittenRowByRowShowsWholeAndOpaque) {
  Scene scene;
  Picture written(kFrontW, kFrontH);
  for (int y = 0; y < kFrontH; ++y)
    for (int x = 0; x < kFrontW; ++x) written.At(x, y) = 0xFF000000u | std::uint32_t(y * 4) << 16 | std::uint32_t(x * 2);
  struct Rows final : OpaqueRows {
    const Picture& picture;
    explicit Rows(const Picture& p) : picture(p) {}
    void Write(int y, std::uint32_t* out) const override {
      for (int x = 0; x < picture.width; ++x) out[x] = picture.At(x, y);
    }
  } rows(written);
  const std::uint64_t before = scene.front.PictureSerial();
  ASSERT_TRUE(scene.front.PushOpaque(rows, wxSize(kFrontW, kFrontH), wxPoint(kFrontX, kFrontY)));
  EXPECT_NE(scene.front.PictureSerial(), before);
  scene.Expect([&](ReferenceScreen& screen) { screen.Source(written, kFrontX, kFrontY); });
}

// A window manager that maps a client inside a frame of its own and maps
// the frame only when told: the client is mapped, and the toolkit reads
// that and draws it, while the server shows nothing of it yet.
class LateWindowManager {
 public:
  LateWindowManager() : display_(XOpenDisplay(nullptr)) {
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureRedirectMask);
    XSync(display_, False);
  }
  ~LateWindowManager() {
    // The client goes back to the root before the frame goes, and with it.
    if (client_) XReparentWindow(display_, client_, DefaultRootWindow(display_), kFrontX, kFrontY);
    if (frame_) XDestroyWindow(display_, frame_);
    XCloseDisplay(display_);
  }
  // The window whose map a client asked for; 0 when none asked within 5 s.
  ::Window TakeMapRequest() {
    for (int i = 0; i < 500; ++i) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapRequest) return event.xmaprequest.window;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }
  void MapInsideHiddenFrame(::Window client, int x, int y, int width, int height) {
    XWindowAttributes client_attributes{};
    XGetWindowAttributes(display_, client, &client_attributes);
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(display_, DefaultRootWindow(display_), client_attributes.visual, AllocNone);
    attributes.background_pixmap = None;
    frame_ = XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, client_attributes.depth, InputOutput,
                           client_attributes.visual, CWColormap | CWBorderPixel | CWBackPixmap, &attributes);
    XReparentWindow(display_, client, frame_, 0, 0);
    XMapWindow(display_, client);
    XSync(display_, False);
    client_ = client;
  }
  void MapFrame() {
    XMapWindow(display_, frame_);
    XSync(display_, False);
  }

 private:
  Display* display_;
  ::Window frame_ = 0, client_ = 0;
};

// Reads the screen under the front window through the toolkit's own
// connection, so that none of its events is handled in between: the
// number of pixels that differ from `colour`, and the first of them.
int PixelsOtherThan(std::uint32_t colour, std::uint32_t& first) {
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), kFrontX, kFrontY, kFrontW, kFrontH);
  if (!shot) return kFrontW * kFrontH;
  const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
  const guchar* pixels = gdk_pixbuf_read_pixels(shot);
  int wrong = 0;
  for (int y = 0; y < kFrontH; ++y)
    for (int x = 0; x < kFrontW; ++x) {
      const guchar* p = pixels + y * stride + x * channels;
      const std::uint32_t rgb = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
      if (rgb != (colour & 0xFFFFFFu) && wrong++ == 0) first = rgb;
    }
  g_object_unref(shot);
  return wrong;
}

TEST(LayeredPictureTest, AWindowMappedBeforeTheServerShowsItShowsItsPicture) {
  // What a reparenting window manager on a busy machine did to a widget
  // shown once: the put of the show reached the window before the server
  // showed it, and the toolkit drew the window when it read the map, before
  // the exposure of the frame's map came, which it then took as drawn.
  constexpr std::uint32_t kColour = 0xFF336699u;
  const Picture picture(kFrontW, kFrontH, kColour);
  Scene scene;
  scene.HideOnceShown(scene.front_picture, ExpectCompositor());
  LateWindowManager manager;
  // Whether the toolkit has read the map, and painted once since.
  struct Seen {
    bool map = false, paint_after_map = false;
  } seen;
  GtkWidget* widget = static_cast<GtkWidget*>(scene.front.GetHandle());
  GdkFrameClock* clock = gdk_window_get_frame_clock(gtk_widget_get_window(widget));
  const gulong on_map = g_signal_connect_swapped(widget, "map-event", G_CALLBACK(+[](Seen* s) {
                                                   s->map = true;
                                                   return FALSE;
                                                 }),
                                                 &seen);
  const gulong on_paint = g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](Seen* s) {
                                                     s->paint_after_map = s->map;
                                                   }),
                                                   &seen);
  scene.front.Push(picture.View(), wxPoint(kFrontX, kFrontY), 255);
  scene.front.Show(true);
  gdk_display_flush(gdk_display_get_default());
  const ::Window client = manager.TakeMapRequest();
  ASSERT_NE(client, 0u) << "no map request";
  manager.MapInsideHiddenFrame(client, kFrontX, kFrontY, kFrontW, kFrontH);
  // The toolkit reads the map and paints, in turns without a round trip:
  // the server is asked nothing it would answer after the frame's map.
  EXPECT_TRUE(PollUntil([&] { return seen.paint_after_map; },
                        [] {
                          while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
                          std::this_thread::sleep_for(std::chrono::milliseconds(5));
                        },
                        10))
      << (seen.map ? "no paint after the map" : "the map was not read");
  g_signal_handler_disconnect(widget, on_map);
  g_signal_handler_disconnect(clock, on_paint);
  manager.MapFrame();
  std::uint32_t first = 0;
  int wrong = 0;
  EXPECT_TRUE(PollUntil([&] { return (wrong = PixelsOtherThan(kColour, first)) == 0; }, [] { Settle(); }, 10))
      << wrong << " pixels not on screen, the first " << std::hex << first;
}

TEST(LayeredPictureTest, APicturePushedWhileHiddenIsOnScreenWithTheMap) {
  // The launcher without a compositor: its first picture (the desktop it
  // covers) is pushed while it is hidden, so that it goes out with the map
  // instead of after the show's other work. With a compositor the
  // compositor paints it in its own time.
  constexpr std::uint32_t kColour = 0xFF3399CCu;
  const Picture picture(kFrontW, kFrontH, kColour);
  Scene scene;
  scene.HideOnceShown(scene.front_picture, ExpectCompositor());
  scene.front.Push(picture.View(), wxPoint(kFrontX, kFrontY), 255);
  scene.front.Show(true);
  std::uint32_t first = 0;
  int wrong = 0;
  EXPECT_TRUE(PollUntil([&] { return (wrong = PixelsOtherThan(kColour, first)) == 0; },
                        [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }, 10))
      << wrong << " pixels not on screen, the first " << std::hex << first;
}

TEST(LayeredPictureTest, WithoutCompositorAPictureIsOnScreenWhenItsPushReturns) {
  // The launcher's show: hidden at opacity 0 (nothing of it takes up the
  // screen), shown, then its first picture. Without a compositor the server
  // draws each put or fill straight to the screen, clipped to the window's
  // outline at that moment: the picture must be there as soon as the server
  // has the push, not only once the toolkit has handled an exposure.
  if (ExpectCompositor()) GTEST_SKIP() << "needs a display without compositor";
  constexpr std::uint32_t kColour = 0xFFCC6633u;
  const Picture rows(kFrontW, kFrontH, kColour), row(kFrontW, 1, kColour);
  const struct {
    const char* name;
    PixelView view;
  } cases[] = {{"a picture of rows", rows.View()}, {"one row repeated", {row.pixels.data(), kFrontW, kFrontH, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    scene.front.Show(false);
    Settle();
    scene.front.Push(scene.front_picture.View(), wxPoint(kFrontX, kFrontY), 0);
    ShowViewable(scene.front);
    scene.front.Push(c.view, wxPoint(kFrontX, kFrontY), 255);
    std::uint32_t first = 0;
    EXPECT_EQ(PixelsOtherThan(kColour, first), 0) << "pixels not yet on screen, the first " << std::hex << first;
  }
}

}  // namespace
}  // namespace testing
}  // namespace hlv::platform
