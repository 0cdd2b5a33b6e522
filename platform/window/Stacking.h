#pragma once
// The screen's stacking order as the X server and the window manager keep
// it, for the z bands of the framework's windows. UI thread only.
#include <vector>

class wxWindow;

namespace hlv::platform {

// Whether a shown window that is not one of `ours` lies above the lowest
// of `ours`: read from the window manager's stacking list when one runs,
// from the root's children otherwise. False when none of `ours` is shown.
bool ForeignWindowAbove(const std::vector<const wxWindow*>& ours);

// Puts `window` on top of its band (the window manager keeps the bands)
// without activating it.
void RaiseToTop(const wxWindow& window);

// Whether mapping `window` gives it the focus (the toolkit's default is
// yes). A window that comes up beside the active one passes false.
void SetFocusOnMap(wxWindow& window, bool on);

// Keeps `window` above `owner` in whatever layer the window manager gives
// the owner (a focused full-screen owner may be raised above every band);
// the window goes with it. Both are top-level windows. A window that has
// an owner of its own keeps it.
void KeepAboveOwner(wxWindow& window, wxWindow& owner);

// While `owner` is shown, every dialog the toolkit shows (the program's
// dialogs, the toolkit's own boxes and file choosers) is owned by it, as
// KeepAboveOwner owns a window: the window manager then keeps the dialog in
// the owner's layer, above the owner. A dialog owned by another dialog keeps
// that owner. Null: dialogs keep the owners they are given. `owner` is not
// referenced; it is set to null before it goes.
void OwnDialogsShownOver(wxWindow* owner);

// Raises the shown dialogs that the owner of OwnDialogsShownOver owns,
// directly or through other dialogs, each above the dialog that owns it:
// once the owner's other windows have been raised, the dialogs opened over
// them stay on top.
void RaiseOwnedDialogs();

}  // namespace hlv::platform
