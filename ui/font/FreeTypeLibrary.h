#pragma once
// FreeType libraries whose memory blocks start zeroed. FreeType 2.12's
// FTC_Manager_New takes the manager from a non-zeroing allocation and never
// sets its weight counter: a block that held other data leaves the counter
// above the cache's limit, the manager then flushes every node at each new
// one, and every "cached" lookup loads and renders its glyph again (about
// 70 times slower, depending on what the heap held before).
#include <ft2build.h>
#include FT_FREETYPE_H

namespace Helvar::UI {

// A library with FreeType's default modules and properties, as
// FT_Init_FreeType makes it; null on failure. Release with
// DoneFreeTypeLibrary.
FT_Library NewFreeTypeLibrary();
void DoneFreeTypeLibrary(FT_Library library);

}  // namespace Helvar::UI
