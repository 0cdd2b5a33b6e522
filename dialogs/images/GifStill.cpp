/*
 * Recognises a GIF by its first three bytes and turns one decoded frame into an RGB image. The
 * palette is prepared first, with the transparent entry replaced by a mask colour, and each pixel
 * index is then looked up in it. The caller's image is assigned only once everything has
 * succeeded.
 */
#include "dialogs/images/GifStill.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/images/GifPicture.h"

namespace Helvar::UI {

bool IsGifFile(const wxString& path) {
  char magic[3] = {};
  std::ifstream in(path.utf8_string(), std::ios::binary);
  return in.read(magic, sizeof magic) && std::memcmp(magic, "GIF", sizeof magic) == 0;
}

bool LoadGifFrame(wxImage& image, const wxString& path, std::int64_t pixelLimit, int index) {
  const std::size_t wanted = index < 0 ? 0 : static_cast<std::size_t>(index);
  hlv::platform::GifPicture picture;
  if (hlv::platform::DecodeGif(path.utf8_string(), picture, pixelLimit, wanted + 1) != hlv::platform::GifResult::kDecoded ||
      picture.frames.size() <= wanted)
    return false;
  const hlv::platform::GifFrame& frame = picture.frames[wanted];
  // Transparent pixels take a mask colour no opaque pixel keeps: a true
  // magenta is shown one step less blue.
  constexpr unsigned char kMask[3] = {255, 0, 255};
  // All 256 entries exist and start black, so an index beyond a short palette still finds a
  // colour.
  unsigned char colours[256][3] = {};
  const unsigned count = std::min(frame.ColourCount(), 256u);
  for (unsigned i = 0; i < count; ++i) {
    std::memcpy(colours[i], frame.palette->data() + 3 * i, 3);
    if (std::memcmp(colours[i], kMask, 3) == 0) colours[i][2] = 254;
  }
  const bool transparent = frame.transparentIndex >= 0 && frame.transparentIndex < 256;
  // Follows the loop above, which would otherwise alter the mask entry as well.
  if (transparent) std::memcpy(colours[frame.transparentIndex], kMask, 3);
  wxImage still(frame.width, frame.height, false);
  if (!still.IsOk()) return false;
  unsigned char* rgb = still.GetData();
  for (const std::uint8_t pixel : frame.indices) {
    std::memcpy(rgb, colours[pixel], 3);
    rgb += 3;
  }
  if (transparent) still.SetMaskColour(kMask[0], kMask[1], kMask[2]);
  image = still;
  return true;
}

}  // namespace Helvar::UI
