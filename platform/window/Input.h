#pragma once

namespace hlv::platform {

// Whether the mouse button or key with this virtual-key code is held now
// (buttons from the pointer state, keys from the keyboard state). UI thread.
bool IsKeyDown(int virtual_key);

// The millisecond tick count is MonotonicTickMs (platform/session).

}  // namespace hlv::platform
