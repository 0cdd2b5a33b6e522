#pragma once
// A widget's picture at the size it is shown.
#include <wx/image.h>

#include "helvar/ui/Geometry.h"

namespace ImageWidget {

// `picture` at `size`: reduced by averaging, enlarged bicubically; the
// picture itself when the size is its own.
wxImage ScaledPicture(const wxImage& picture, const Helvar::UI::Size& size);

}  // namespace ImageWidget
