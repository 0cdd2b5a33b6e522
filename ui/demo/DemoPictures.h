#pragma once
// The demo's pictures, drawn in code so that the demo ships no files.
#include "helvar/ui/Bitmap.h"

namespace Helvar::UI::demo {

// A rounded panel with a vertical gradient and a one-pixel light rim.
Bitmap DrawPanel(int width, int height, int radius);
// A glowing orb: a radial gradient with a soft edge and a highlight.
Bitmap DrawOrb(int diameter);

}  // namespace Helvar::UI::demo
