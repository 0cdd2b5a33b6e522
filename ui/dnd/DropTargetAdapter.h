#pragma once
// Installs our drop target on a toolkit window.
class wxDropTarget;
class wxWindow;

namespace Helvar {

class IDropTarget;

namespace UI {

// A toolkit drop target for `window` that calls `target` (it keeps a
// reference); the window that it is set on owns it.
wxDropTarget* CreateDropAdapter(wxWindow* window, IDropTarget* target);

}  // namespace UI
}  // namespace Helvar
