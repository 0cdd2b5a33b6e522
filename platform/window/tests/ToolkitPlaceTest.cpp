// The place the toolkit keeps for a layered window, from which it finds the
// widget under a drag. A window manager that frames the window at its map
// can leave the toolkit a configure notice of the frame's first place, the
// screen's corner, last before the map (the toolkit reads the place of a
// notice it handles while the frame stands there), and send none after it
// moved the frame.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "XSession.h"

namespace hlv::platform::testing {
namespace {

// A window manager of the display for as long as it lives: it grants every
// configure request and, before each map, sends the window a notice of
// (0,0).
class CornerNoticeManager {
 public:
  CornerNoticeManager() : connection_(xcb_connect(nullptr, nullptr)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    const xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(connection_, root, XCB_CW_EVENT_MASK, &mask);
    xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
    managing_ = error == nullptr;
    free(error);
    if (managing_) thread_ = std::thread([this] { Run(); });
  }
  ~CornerNoticeManager() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    xcb_disconnect(connection_);
  }
  bool managing() const { return managing_; }

 private:
  void Run() {
    while (!stop_) {
      xcb_generic_event_t* event = xcb_poll_for_event(connection_);
      if (!event) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      switch (event->response_type & 0x7F) {
        case XCB_CONFIGURE_REQUEST:
          Grant(*reinterpret_cast<xcb_configure_request_event_t*>(event));
          break;
        case XCB_MAP_REQUEST: {
          const xcb_window_t window = reinterpret_cast<xcb_map_request_event_t*>(event)->window;
          SendCornerNotice(window);
          xcb_map_window(connection_, window);
          xcb_flush(connection_);
          break;
        }
        default:
          break;
      }
      free(event);
    }
  }

  void Grant(const xcb_configure_request_event_t& request) {
    uint32_t values[7];
    int count = 0;
    const uint16_t mask = request.value_mask;
    if (mask & XCB_CONFIG_WINDOW_X) values[count++] = static_cast<uint32_t>(request.x);
    if (mask & XCB_CONFIG_WINDOW_Y) values[count++] = static_cast<uint32_t>(request.y);
    if (mask & XCB_CONFIG_WINDOW_WIDTH) values[count++] = request.width;
    if (mask & XCB_CONFIG_WINDOW_HEIGHT) values[count++] = request.height;
    if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH) values[count++] = request.border_width;
    if (mask & XCB_CONFIG_WINDOW_SIBLING) values[count++] = request.sibling;
    if (mask & XCB_CONFIG_WINDOW_STACK_MODE) values[count++] = request.stack_mode;
    xcb_configure_window(connection_, request.window, mask, values);
    xcb_flush(connection_);
  }

  void SendCornerNotice(xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    xcb_configure_notify_event_t notice{};
    notice.response_type = XCB_CONFIGURE_NOTIFY;
    notice.event = notice.window = window;
    notice.width = geometry ? geometry->width : 1;
    notice.height = geometry ? geometry->height : 1;
    free(geometry);
    char event[32] = {};
    std::memcpy(event, &notice, sizeof notice);
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, event);
  }

  xcb_connection_t* connection_;
  bool managing_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

wxPoint ToolkitPlace(LayeredFrame& frame) {
  int x = 0, y = 0;
  gdk_window_get_position(gtk_widget_get_window(static_cast<GtkWidget*>(frame.GetHandle())), &x, &y);
  return wxPoint(x, y);
}

TEST(ToolkitPlaceTest, ANoticeOfTheCornerBeforeTheMapIsPutRight) {
  const wxPoint at(300, 200);
  const Picture picture(60, 40, 0xFF336699u);
  // Toolkit windows delete themselves after Destroy.
  auto& frame = *new LayeredFrame(nullptr, "placed");
  ShowAt(frame, picture, at.x, at.y);
  frame.Show(false);
  Settle();
  {
    CornerNoticeManager manager;
    ASSERT_TRUE(manager.managing()) << "another window manager runs";
    // The toolkit handles the notice before the map.
    bool mapped = false;
    const gulong watch = g_signal_connect_swapped(static_cast<GtkWidget*>(frame.GetHandle()), "map-event",
                                                  G_CALLBACK(+[](bool* flag) { *flag = true; }), &mapped);
    frame.Show(true);
    ASSERT_TRUE(PollUntil([&] { return mapped; }, [] { Settle(); }, 5));
    g_signal_handler_disconnect(frame.GetHandle(), watch);
    EXPECT_TRUE(PollUntil([&] { return ToolkitPlace(frame) == at; }, [] { Settle(); }, 5))
        << "the toolkit keeps " << ToolkitPlace(frame).x << "," << ToolkitPlace(frame).y;
    const ScreenBox box = WindowBox(std::to_string(NativeXWindow(frame)));
    EXPECT_EQ(wxPoint(box.x, box.y), at) << "the window itself stays";
    frame.Show(false);
    Settle();
  }
  frame.Destroy();
  Settle();
}

// The frame answers the notices of its own moves without the toolkit's
// questions to the server; a move it did not make (a window manager's)
// must still reach the toolkit's idea of its place.
TEST(ToolkitPlaceTest, TheFrameKnowsItsPlaceAfterItsOwnMovesAndAfterAnotherClientsMove) {
  const Picture picture(60, 40, 0xFF336699u);
  auto& frame = *new LayeredFrame(nullptr, "moved");
  ShowAt(frame, picture, 100, 100);
  for (int step = 1; step <= 5; ++step) frame.Push(picture.View(), wxPoint(100 + 20 * step, 100), 255);
  Settle();
  EXPECT_EQ(frame.GetPosition(), wxPoint(200, 100));

  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  const uint32_t place[] = {410, 320};
  xcb_configure_window(other, static_cast<xcb_window_t>(NativeXWindow(frame)),
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  xcb_flush(other);
  EXPECT_TRUE(PollUntil([&] { return frame.GetPosition() == wxPoint(410, 320); }, [] { Settle(); }, 10))
      << "the toolkit keeps " << frame.GetPosition().x << "," << frame.GetPosition().y;
  xcb_disconnect(other);
  frame.Show(false);
  frame.Destroy();
  Settle();
}

}  // namespace
}  // namespace hlv::platform::testing
