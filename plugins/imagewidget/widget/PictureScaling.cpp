#include "plugins/imagewidget/widget/PictureScaling.h"

namespace ImageWidget {

wxImage ScaledPicture(const wxImage& picture, const Helvar::UI::Size& size) {
  if (size.width == picture.GetWidth() && size.height == picture.GetHeight()) return picture;
  // The high quality averages the pixels a reduction drops (a bicubic
  // reduction by four reads a sixteenth of them and shimmers) and is the
  // bicubic filter when enlarging.
  return picture.Scale(size.width, size.height, wxIMAGE_QUALITY_HIGH);
}

}  // namespace ImageWidget
