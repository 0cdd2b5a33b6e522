#pragma once
// The window messages and view events the widgets handle by number.
#include "helvar/IMessageHandler.h"

namespace ImageWidget {
namespace MSG {
inline constexpr Helvar::UINT DESTROY = 2;
inline constexpr Helvar::UINT KILL_FOCUS = 8;
inline constexpr Helvar::UINT PAINT = 15;
inline constexpr Helvar::UINT SHOW_WINDOW = 24;
inline constexpr Helvar::UINT COMMAND = 273;
inline constexpr Helvar::UINT MOUSE_MOVE = 512;
inline constexpr Helvar::UINT LBUTTON_DOWN = 513;
inline constexpr Helvar::UINT LBUTTON_UP = 514;
inline constexpr Helvar::UINT MOUSE_WHEEL = 522;
inline constexpr Helvar::UINT MOUSE_HOVER = 672;
inline constexpr Helvar::UINT MOUSE_LEAVE = 675;
}  // namespace MSG

// Key state bit of the left button in mouse events and messages.
inline constexpr unsigned kLeftButton = 1;
// The z orders of a pinned widget and of one on the desktop.
inline constexpr int kPinnedOrder = 2000;
inline constexpr int kDesktopOrder = -1000;
}  // namespace ImageWidget
