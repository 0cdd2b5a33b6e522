#pragma once
// One frame of a GIF file as a still picture, read by our own GIF reader.
#include <cstdint>

#include <wx/image.h>
#include <wx/string.h>

namespace Helvar::UI {

// True when the file begins as a GIF does: whatever the toolkit's GIF
// handler would take.
bool IsGifFile(const wxString& path);

// Frame `index` (the first for a negative one) at the frame's own size, its
// transparent pixels as the mask colour. False, with `image` untouched, when
// the file holds no such whole frame, or the frames up to it more than
// `pixelLimit` pixels. Any thread.
bool LoadGifFrame(wxImage& image, const wxString& path, std::int64_t pixelLimit, int index);

}  // namespace Helvar::UI
