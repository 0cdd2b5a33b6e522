#pragma once
// The message boxes' background with their caption drawn in.
#include <wx/string.h>

#include "helvar/ui/Bitmap.h"

namespace zaq {

// A copy of `background` with `caption` centred on (centreX, centreY): a
// soft dark halo (the text 25 times, shifted up to 2 pixels each way, in a
// nearly transparent colour) under the text itself. Empty when no canvas
// can be made.
Helvar::UI::Bitmap RenderCaptionBitmap(const wxString& caption, const Helvar::UI::Bitmap& background, int centreX,
                                       int centreY);

}  // namespace zaq
