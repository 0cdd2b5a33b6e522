// Scrolling and stretching: memory moves with the y axis turned over.
#include <pixman.h>

#include <climits>
#include <random>
#include <vector>

#include "ui/canvas/tests/CanvasFixture.h"

namespace Helvar {
namespace UI {
namespace {

std::uint32_t Mark(int x, int y) { return 0xFF000000u | std::uint32_t(y << 8 | x); }

void MarkAll(Canvas& canvas) {
  const Size size = canvas.GetPixelSize();
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) PixelAt(canvas.GetBitmap(), x, y) = Mark(x, y);
}

// The pixel each scroll should leave at (x, y): moved when its source lies
// in the scrolled rectangle and it lands inside that rectangle and the clip.
struct ScrollCase {
  Rect rect;
  Point delta;
  Rect clip;
};

TEST_F(CanvasTest, ScrollMovesPixelsInsideTheRectangleAndClip) {
  const ScrollCase cases[] = {
      {{0, 0, -1, -1}, {2, 1}, {0, 0, 0, 0}},     // whole bitmap, down-right
      {{0, 0, -1, -1}, {-3, -2}, {0, 0, 0, 0}},   // whole bitmap, up-left
      {{0, 0, -1, -1}, {0, 3}, {2, 2, 5, 6}},     // whole, limited to the clip
      {{3, 2, 8, 7}, {1, -2}, {0, 0, 0, 0}},      // a rectangle
      {{3, 2, 8, 7}, {-1, 2}, {4, 0, 3, 20}},     // a rectangle and a clip
      {{-5, -5, 40, 40}, {5, 0}, {0, 0, 0, 0}},   // larger than the bitmap
      {{0, 0, -1, -1}, {100, 0}, {0, 0, 0, 0}},   // everything scrolls away
  };
  for (const ScrollCase& c : cases) {
    MarkAll(*canvas);
    canvas->SetClip(c.clip);
    ASSERT_EQ(canvas->Scroll(c.rect, c.delta), S_OK);
    const bool whole = c.rect.width == -1 && c.rect.height == -1;
    const Rect scrolled = whole ? Rect{0, 0, 16, 12} : Intersect(c.rect, Rect{0, 0, 16, 12});
    auto inside = [](const Rect& r, int x, int y) {
      return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
    };
    const bool clipOn = c.clip.width >= 1 && c.clip.height >= 1;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const int fx = x - c.delta.x, fy = y - c.delta.y;
        const bool moved = inside(scrolled, x, y) && inside(scrolled, fx, fy) && (!clipOn || inside(c.clip, x, y));
        ASSERT_EQ(At(x, y), moved ? Mark(fx, fy) : Mark(x, y))
            << x << "," << y << " delta " << c.delta.x << "," << c.delta.y;
      }
  }
}

// pixman's SRC with the NEAREST filter over top-down copies of the same
// pixels is the judge of StretchFill.
std::vector<std::uint32_t> TopDown(const Bitmap& bitmap) {
  std::vector<std::uint32_t> rows(std::size_t(bitmap.GetWidth()) * bitmap.GetHeight());
  for (int y = 0; y < bitmap.GetHeight(); ++y)
    for (int x = 0; x < bitmap.GetWidth(); ++x) rows[std::size_t(y) * bitmap.GetWidth() + x] = PixelAt(bitmap, x, y);
  return rows;
}

std::vector<std::uint32_t> PixmanStretch(const Bitmap& source, const Bitmap& target, const Rect& to, const Rect& from) {
  std::vector<std::uint32_t> src = TopDown(source), dst = TopDown(target);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, source.GetWidth(), source.GetHeight(), src.data(),
                                               source.GetWidth() * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, target.GetWidth(), target.GetHeight(), dst.data(),
                                               target.GetWidth() * 4);
  pixman_transform_t transform = {{
      {pixman_fixed_t((std::int64_t{from.width} << 16) / to.width), 0, pixman_int_to_fixed(from.x)},
      {0, pixman_fixed_t((std::int64_t{from.height} << 16) / to.height), pixman_int_to_fixed(from.y)},
      {0, 0, pixman_fixed_1},
  }};
  pixman_image_set_transform(s, &transform);
  pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
  pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, to.x, to.y, to.width, to.height);
  pixman_image_unref(s);
  pixman_image_unref(d);
  return dst;
}

TEST_F(CanvasTest, StretchFillEqualsPixmanNearest) {
  std::mt19937 rng(5);
  Canvas* source = PlainCanvas::Make(Size{9, 7});
  ASSERT_NE(source, nullptr);
  const Rect targets[][2] = {
      {{0, 0, 16, 12}, {0, 0, 9, 7}},
      {{2, 1, 5, 4}, {1, 1, 8, 6}},
      {{-3, 4, 30, 3}, {2, 0, 3, 7}},
  };
  for (const auto& t : targets) {
    for (std::uint32_t* p = source->GetBitmap().GetPixels(), *e = p + 63; p != e; ++p) *p = rng();
    MarkAll(*canvas);
    const std::vector<std::uint32_t> expected = PixmanStretch(source->GetBitmap(), canvas->GetBitmap(), t[0], t[1]);
    canvas->SetOffset(Point{3, 3});  // neither offset nor clip applies
    canvas->SetClip(Rect{0, 0, 2, 2});
    ASSERT_EQ(canvas->StretchFill(source, t[0], t[1]), S_OK);
    EXPECT_EQ(TopDown(canvas->GetBitmap()), expected);
  }
  source->Release();
  EXPECT_EQ(canvas->StretchFill(nullptr, Rect{0, 0, 1, 1}, Rect{0, 0, 1, 1}), E_FAIL);
}

// Stretching a canvas onto itself reads the pixels as they were before.
TEST_F(CanvasTest, StretchFillFromItselfReadsACopy) {
  MarkAll(*canvas);
  Bitmap original(16, 12);
  std::copy_n(canvas->GetBitmap().GetPixels(), 16 * 12, original.GetPixels());
  const Rect to{0, 0, 16, 12}, from{2, 2, 8, 6};
  const std::vector<std::uint32_t> expected = PixmanStretch(original, canvas->GetBitmap(), to, from);
  ASSERT_EQ(canvas->StretchFill(canvas, to, from), S_OK);
  EXPECT_EQ(TopDown(canvas->GetBitmap()), expected);
}

// Arguments at the ends of the int range move nothing and break nothing.
TEST_F(CanvasTest, FarArgumentsAreHarmless) {
  MarkAll(*canvas);
  EXPECT_EQ(canvas->Scroll(Rect{0, 0, -1, -1}, Point{INT_MAX, INT_MIN}), S_OK);
  EXPECT_EQ(canvas->Scroll(Rect{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, Point{INT_MIN, INT_MIN}), S_OK);
  EXPECT_EQ(At(5, 5), Mark(5, 5));
  Canvas* source = PlainCanvas::Make(Size{4, 4});
  const Rect far[][2] = {
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, INT_MAX, INT_MAX}},
      {{0, 0, 16, 12}, {INT_MIN, INT_MAX, INT_MAX, INT_MAX}},
      {{0, 0, INT_MAX, 1}, {0, 0, 1, INT_MAX}},
  };
  for (const auto& f : far) EXPECT_EQ(canvas->StretchFill(source, f[0], f[1]), S_OK);
  source->Release();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
