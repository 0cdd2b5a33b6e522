#pragma once
// The window message numbers the window code handles by name.
#include "helvar/IMessageHandler.h"

namespace Helvar {
namespace UI {
namespace wm {
inline constexpr UINT kDestroy = 2;
inline constexpr UINT kMove = 3;
inline constexpr UINT kSize = 5;
inline constexpr UINT kSetFocus = 7;
inline constexpr UINT kKillFocus = 8;
inline constexpr UINT kPaint = 15;
inline constexpr UINT kClose = 16;
inline constexpr UINT kShowWindow = 24;
inline constexpr UINT kContextMenu = 123;
inline constexpr UINT kKeyFirst = 256;
inline constexpr UINT kKeyLast = 265;
inline constexpr UINT kMouseMove = 512;
inline constexpr UINT kMouseLast = 526;
inline constexpr UINT kCaptureChanged = 533;
inline constexpr UINT kMouseEntered = 672;
inline constexpr UINT kMouseLeft = 675;
// From here up messages bypass a window's message handler.
inline constexpr UINT kPrivateFirst = 0xBA00;
}  // namespace wm
}  // namespace UI
}  // namespace Helvar
