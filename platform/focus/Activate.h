#pragma once
// Bringing a window to the front in answer to the user.
#include <cstdint>

class wxTopLevelWindow;

namespace hlv::platform {

// Makes `window` the active window, dated with the server time of the
// input that asked for it (a hotkey press, a click), so that a window
// manager's focus-stealing prevention lets it through. A window kept above
// the others is taken out of that band while it is activated and put back
// after, so that it lands on top of its band. With a window manager this
// is a _NET_ACTIVE_WINDOW request; without one the window is raised and
// given the input focus directly.
void ActivateWindow(wxTopLevelWindow& window, std::uint32_t timestamp, bool keep_above);

// Asks the question activation asks first, once per window manager: whether
// one runs that takes _NET_ACTIVE_WINDOW. The answer is kept, so a call at
// idle spares the first activation a round trip, which would wait behind
// whatever the server has queued (the map of the window it activates).
void PrepareActivation();

// The same for a window that opens in answer to the last input the toolkit
// saw (a box a click or a key asked for), dated with that input's time.
void ActivateForLastInput(wxTopLevelWindow& window);

}  // namespace hlv::platform
