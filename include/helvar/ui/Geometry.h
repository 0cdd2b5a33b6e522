#pragma once
// Plain value types of every drawing, view and window call. Everything here
// is inline: these types cross module boundaries by const reference.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace Helvar {
namespace UI {

struct Point {
  std::int32_t x;
  std::int32_t y;
};

inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Point& a, const Point& b) { return !(a == b); }

// Nothing forbids negative sizes; users clamp where they need to.
struct Size {
  std::int32_t width;
  std::int32_t height;
};

inline bool operator==(const Size& a, const Size& b) {
  return a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Size& a, const Size& b) { return !(a == b); }

// (x, y) is the top-left corner; the right and bottom edges are exclusive.
struct Rect {
  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  // Edges in 64 bits: callers pass positions near the ends of the int range.
  std::int64_t Right() const { return std::int64_t{x} + width; }
  std::int64_t Bottom() const { return std::int64_t{y} + height; }
};

inline bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

// The overlap of two rectangles. x and y are the larger of the two; width and
// height the smaller far edge minus them. When either comes out negative both
// become 0 while x and y keep their values, so an empty result still says
// where the rectangles failed to meet.
inline Rect Intersect(const Rect& a, const Rect& b) {
  const std::int32_t x = std::max(a.x, b.x);
  const std::int32_t y = std::max(a.y, b.y);
  const std::int64_t width = std::min(a.Right(), b.Right()) - x;
  const std::int64_t height = std::min(a.Bottom(), b.Bottom()) - y;
  if (width < 0 || height < 0) return Rect{x, y, 0, 0};
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return Rect{x, y, static_cast<std::int32_t>(std::min(width, kMax)),
              static_cast<std::int32_t>(std::min(height, kMax))};
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "Color's byte view assumes a little-endian machine");

// 0xAARRGGBB, straight (not premultiplied) while the program holds it; in
// memory the bytes are blue, green, red, alpha.
struct Color {
  union {
    std::uint32_t argb;
    struct {
      std::uint8_t blue;
      std::uint8_t green;
      std::uint8_t red;
      std::uint8_t alpha;
    };
  };

  constexpr Color() : argb(0) {}
  constexpr Color(std::uint32_t value) : argb(value) {}  // NOLINT: 0xAARRGGBB literals read naturally
  constexpr Color(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
      : argb((std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b) {}
};

inline bool operator==(const Color& a, const Color& b) { return a.argb == b.argb; }
inline bool operator!=(const Color& a, const Color& b) { return !(a == b); }

template <typename T>
struct Vector2T {
  T x;
  T y;
};

template <typename T>
struct Vector3T {
  T x;
  T y;
  T z;
};

using Vector2F = Vector2T<float>;
using Vector3F = Vector3T<float>;

// 4 x 4 floats applied to row vectors: m[row][column].
struct Matrix {
  float m[4][4];
};

static_assert(sizeof(Point) == 8 && sizeof(Size) == 8 && sizeof(Rect) == 16, "record layout");
static_assert(sizeof(Color) == 4, "one 32-bit value");

}  // namespace UI
}  // namespace Helvar
