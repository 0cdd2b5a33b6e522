#pragma once
// The drag icon's picture in the toolkit's form.
#include <wx/image.h>

#include "helvar/ui/Bitmap.h"

namespace Helvar {
namespace UI {

// `straight` holds straight (not premultiplied) alpha, as a drag image is
// handed to the drag loop; its colours are taken as they are. Empty when
// `straight` is.
wxImage DragIconImage(const Bitmap& straight);

}  // namespace UI
}  // namespace Helvar
