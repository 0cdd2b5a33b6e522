#pragma once
// The toolkit drawn at the program's own scale. UI thread only.

class wxTextCtrl;

namespace hlv::platform {

// GDK's window scale becomes 1: a device pixel is a logical pixel, and every
// size scales by the program's factor only. Safe to call again.
void UseUnitWindowScale();

// Once the toolkit is up and before its first window: GDK's window scale
// becomes 1 and the toolkit's text keeps the size the desktop gives it (a
// desktop at GDK_SCALE=2 draws it twice as large, now through its
// resolution); the theme's check and radio marks grow by the program's
// `factor` beside it.
void FollowDesktopScale(double factor);

// The resolution at which the toolkit draws text, in dots per inch (96 when
// it has none of its own).
double ToolkitTextDpi();

// A single-line `field` is at least as tall as its text within the theme's
// frame. The toolkit's own best height for one falls as the text resolution
// rises (19 pixels at 192 dpi for 32-pixel text); where it falls short,
// the field's least height becomes the text's.
void KeepFieldAsTallAsItsText(wxTextCtrl& field);

}  // namespace hlv::platform
