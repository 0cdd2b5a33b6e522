#pragma once
// The touch screen of `scripts/xtest --touch`: touches sent to the X
// server's test input driver as fingers on the glass would make them.
// Positions are screen pixels of the size given, sent as the device's units
// (0 to 65535 across the screen) that scale back to the same pixels.
#include <cstdint>

namespace hlv::platform::testing {

class TouchPanel {
 public:
  static constexpr std::int32_t kAxisMax = 65535;

  // Connects to the socket named in HLV_XTEST_TOUCH_SOCKET. The driver
  // serves the first connection of its display only: one panel per display
  // (scripts/xtest gives each test case a display of its own).
  TouchPanel(int screenWidth, int screenHeight);
  ~TouchPanel();
  TouchPanel(const TouchPanel&) = delete;
  TouchPanel& operator=(const TouchPanel&) = delete;

  // Whether the driver accepted the connection.
  bool Connected() const { return fd_ >= 0; }
  // After the screen's size changed.
  void SetScreen(int width, int height);

  void Begin(std::uint32_t id, int x, int y);
  void Move(std::uint32_t id, int x, int y);
  void End(std::uint32_t id);
  // Returns once the server has handled everything sent so far; false when
  // the connection failed.
  bool Sync();

  // The smallest device unit that scales back (size × units / 65535,
  // truncated) to `pixel` on a side of `size` pixels.
  static std::int32_t Units(int pixel, int size);

 private:
  void Touch(std::uint32_t id, std::uint32_t type, const int* xy);

  int fd_ = -1;
  int width_, height_;
};

}  // namespace hlv::platform::testing
