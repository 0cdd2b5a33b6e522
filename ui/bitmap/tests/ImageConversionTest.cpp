// Conversion from wxImage against cairo's ARGB32 surface of the same image,
// painted through GDK's pixbuf path: both store premultiplied BGRA bytes.
#include <cairo.h>
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstring>
#include <random>

#include "helvar/ui/Bitmap.h"

namespace Helvar {
namespace UI {
namespace {

// The seed depends only on the size, so each run sees the same pixels. Colours are drawn before
// alpha, so images of one size have equal colours with or without it.
wxImage RandomImage(int width, int height, bool alpha) {
  std::mt19937 rng(static_cast<unsigned>(width * 131 + height));
  wxImage image(width, height, false);
  if (alpha) image.SetAlpha();
  for (int i = 0; i < width * height * 3; ++i) image.GetData()[i] = static_cast<unsigned char>(rng());
  if (alpha)
    for (int i = 0; i < width * height; ++i) {
      // About half the pixels get alpha 0 or 255, the two ends where the round-trip test can
      // compare colours exactly.
      const std::uint32_t pick = rng() % 4;
      image.GetAlpha()[i] = static_cast<unsigned char>(pick == 0 ? 0 : pick == 1 ? 255 : rng());
    }
  return image;
}

// cairo's premultiplied rendering of the image, top-down rows.
std::vector<std::uint32_t> CairoPixels(const wxImage& image) {
  const int width = image.GetWidth(), height = image.GetHeight();
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
  // Rows may be padded, so addresses use the stride instead of width * 4.
  const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
  guchar* bytes = gdk_pixbuf_get_pixels(pixbuf);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int i = y * width + x;
      guchar* p = bytes + y * rowstride + x * 4;
      p[0] = image.GetData()[3 * i];
      p[1] = image.GetData()[3 * i + 1];
      p[2] = image.GetData()[3 * i + 2];
      p[3] = image.HasAlpha() ? image.GetAlpha()[i] : 255;
    }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // SOURCE replaces the surface pixels instead of blending over them, so the result is the
  // premultiplied source itself.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  gdk_cairo_set_source_pixbuf(cr, pixbuf, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Pending drawing must reach memory before the data is read directly.
  cairo_surface_flush(surface);
  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Copying row by row leaves out any stride padding, so pixel (x, y) ends up at y * width + x.
  for (int y = 0; y < height; ++y)
    std::memcpy(&pixels[std::size_t(y) * width], data + y * stride, std::size_t(width) * 4);
  cairo_surface_destroy(surface);
  g_object_unref(pixbuf);
  return pixels;
}

// Pixels must match exactly, rounding included. The bitmap is bottom-up, so image row 0 is
// compared with bitmap row 16.
TEST(ImageConversion, PremultipliedLikeCairoAndFlipped) {
  for (bool alpha : {true, false}) {
    const wxImage image = RandomImage(29, 17, alpha);
    const Bitmap bitmap(image);
    ASSERT_TRUE(bitmap.IsOk());
    const std::vector<std::uint32_t> cairo = CairoPixels(image);
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 29; ++x)
        ASSERT_EQ(bitmap.GetPixels()[(16 - y) * 29 + x], cairo[std::size_t(y) * 29 + x])
            << "(" << x << ", " << y << ") alpha " << alpha;
  }
}

TEST(ImageConversion, RoundTripKeepsWhatPremultiplicationKeeps) {
  const wxImage image = RandomImage(13, 7, true);
  const wxImage back = Bitmap(image).ToImage();
  ASSERT_TRUE(back.IsOk());
  ASSERT_TRUE(back.HasAlpha());
  for (int i = 0; i < 13 * 7; ++i) {
    const int a = image.GetAlpha()[i];
    EXPECT_EQ(back.GetAlpha()[i], a);
    // At partial alpha rounding may change the colours, so only alpha is checked there. At 255 the
    // colours must return unchanged; at 0 they are lost and come back black.
    if (a != 0 && a != 255) continue;
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(back.GetData()[3 * i + c], a == 255 ? image.GetData()[3 * i + c] : 0) << i;
    }
  }
}

// Emptiness carries over in both directions, without a pixel being read.
TEST(ImageConversion, InvalidImageGivesEmptyBitmap) {
  EXPECT_FALSE(Bitmap(wxImage()).IsOk());
  EXPECT_FALSE(Bitmap().ToImage().IsOk());
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
