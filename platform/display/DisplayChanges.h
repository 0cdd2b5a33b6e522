#pragma once
// Telling a window that the displays changed (a monitor added or removed,
// a mode switched): it receives wxEVT_DISPLAY_CHANGED, which the toolkit
// itself does not send on this platform.
class wxWindow;

namespace hlv::platform {

// UI thread only. Unwatch before the window goes away.
void WatchDisplayChanges(wxWindow& window);
void UnwatchDisplayChanges(wxWindow& window);

}  // namespace hlv::platform
