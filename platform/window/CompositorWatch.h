#pragma once
// Whether a compositing manager runs on the toolkit's display, known
// without asking the server at each show. UI thread only.

namespace hlv::platform {

// The first call asks the server who owns the compositor's selection and
// starts watching it (XFixes); later calls answer from the owner changes
// the toolkit has read from the server, which come before any input that
// followed them. Without XFixes each call asks the server. False when the
// toolkit has no X display.
bool ToolkitCompositorRunning();

}  // namespace hlv::platform
