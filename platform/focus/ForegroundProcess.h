#pragma once
// The process behind the window the user works in.

namespace hlv::platform {

// The process id the window manager's active window announces
// (_NET_WM_PID of _NET_ACTIVE_WINDOW on the toolkit's display); 0 without
// a window manager, without an active window or when the window names no
// process. UI thread only.
int ForegroundProcessId();

}  // namespace hlv::platform
