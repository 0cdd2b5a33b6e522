#include "ui/dnd/DragIcon.h"

#include <cstddef>

namespace Helvar {
namespace UI {

wxImage DragIconImage(const Bitmap& straight) {
  const std::int32_t width = straight.GetWidth();
  const std::int32_t height = straight.GetHeight();
  if (!straight.IsOk() || width <= 0 || height <= 0) return wxImage();
  wxImage image(width, height, false);
  image.SetAlpha();
  unsigned char* rgb = image.GetData();
  unsigned char* alpha = image.GetAlpha();
  const std::uint32_t* pixels = straight.GetPixels();
  for (std::int32_t y = 0; y < height; ++y) {
    // Rows are stored bottom-up.
    const std::uint32_t* row = pixels + std::size_t(height - 1 - y) * std::size_t(width);
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
      rgb[3 * i] = static_cast<unsigned char>(row[x] >> 16);
      rgb[3 * i + 1] = static_cast<unsigned char>(row[x] >> 8);
      rgb[3 * i + 2] = static_cast<unsigned char>(row[x]);
      alpha[i] = static_cast<unsigned char>(row[x] >> 24);
    }
  }
  return image;
}

}  // namespace UI
}  // namespace Helvar
