/*
 * Compresses one pixel's bytes, repeated into a row that is written once per line, into a JPEG
 * held in memory; the kind picks the pixel's input colour space and how libjpeg stores it.
 */
#include "dialogs/images/tests/JpegFiles.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace hlv::testing {

namespace {

// The pixel's ink as Adobe stores it: 255 is none.
std::vector<unsigned char> InvertedCmyk(int red, int green, int blue) {
  const int black = 255 - std::max({red, green, blue});
  // Pure black has no colour left to share out, and the test avoids dividing by zero there. For
  // 200, 60, 30 black is 55 and the inks are 0, 178 and 216, stored as 255, 77, 39 and 200.
  const auto ink = [black](int channel) { return black == 255 ? 0 : (255 - channel - black) * 255 / (255 - black); };
  return {static_cast<unsigned char>(255 - ink(red)), static_cast<unsigned char>(255 - ink(green)),
          static_cast<unsigned char>(255 - ink(blue)), static_cast<unsigned char>(255 - black)};
}

}  // namespace

std::string MakeJpeg(int width, int height, JpegKind kind, int red, int green, int blue) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &bytes, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  std::vector<unsigned char> pixel;
  switch (kind) {
    case JpegKind::kGray:
      info.in_color_space = JCS_GRAYSCALE;
      pixel = {static_cast<unsigned char>(red)};
      break;
    case JpegKind::kCmyk:
    case JpegKind::kYcck:
      info.in_color_space = JCS_CMYK;
      pixel = InvertedCmyk(red, green, blue);
      break;
    default:
      info.in_color_space = JCS_RGB;
      pixel = {static_cast<unsigned char>(red), static_cast<unsigned char>(green), static_cast<unsigned char>(blue)};
  }
  info.input_components = static_cast<int>(pixel.size());
  // The defaults derive from the input colour space set above and would overwrite the storage
  // choices below, so this call must stay between them.
  jpeg_set_defaults(&info);
  if (kind == JpegKind::kYcck) jpeg_set_colorspace(&info, JCS_YCCK);
  if (kind == JpegKind::kProgressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row;
  for (int x = 0; x < width; ++x) row.insert(row.end(), pixel.begin(), pixel.end());
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // The buffer and its size are final only after the finish, and libjpeg leaves the buffer to the
  // caller: copy first, then free.
  std::string file(reinterpret_cast<const char*>(bytes), size);
  jpeg_destroy_compress(&info);
  std::free(bytes);
  return file;
}

}  // namespace hlv::testing
