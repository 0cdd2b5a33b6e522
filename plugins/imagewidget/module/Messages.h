#pragma once
// The window messages and view events the widgets handle by number, and
// the z orders of the widgets.
#include "helvar/Event.h"
#include "helvar/ui/ViewEvents.h"
#include "platform/window/Messages.h"

namespace ImageWidget {
namespace msg = hlv::platform::msg;
namespace mk = hlv::platform::mk;
using Helvar::UI::VIEW_EVENT::DESTROY;
using Helvar::UI::VIEW_EVENT::PAINT;

// The z orders of a pinned widget and of one on the desktop.
inline constexpr int kPinnedOrder = 2000;
inline constexpr int kDesktopOrder = -1000;
}  // namespace ImageWidget
