#include "DemoPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Helvar::UI::demo {

namespace {

struct Rgba {
  float r, g, b, a;  // straight alpha, 0..1
};

std::uint32_t Premultiplied(const Rgba& c) {
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  auto channel = [a](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * a * 255)); };
  return static_cast<std::uint32_t>(std::lround(a * 255)) << 24 | channel(c.r) << 16 | channel(c.g) << 8 |
         channel(c.b);
}

Rgba Mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Pixel (x, y) counted from the top, as pictures are thought of.
std::uint32_t& At(const Bitmap& bitmap, int x, int y) {
  return bitmap.GetPixels()[(bitmap.GetHeight() - 1 - y) * bitmap.GetWidth() + x];
}

// Coverage of the pixel centre by a rounded rectangle, anti-aliased over
// one pixel; `inset` shrinks the rectangle.
float RoundedCoverage(int x, int y, int width, int height, float radius, float inset) {
  const float px = x + 0.5f, py = y + 0.5f;
  const float left = inset + radius, right = width - inset - radius;
  const float top = inset + radius, bottom = height - inset - radius;
  const float dx = std::max({left - px, 0.0f, px - right});
  const float dy = std::max({top - py, 0.0f, py - bottom});
  const float distance = std::sqrt(dx * dx + dy * dy) - radius;
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

}  // namespace

Bitmap DrawPanel(int width, int height, int radius) {
  Bitmap panel(width, height);
  if (!panel.IsOk()) return panel;
  const Rgba top{0.16f, 0.19f, 0.26f, 0.96f}, bottom{0.07f, 0.08f, 0.12f, 0.96f};
  const Rgba rim{0.55f, 0.68f, 0.95f, 0.9f};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float outer = RoundedCoverage(x, y, width, height, static_cast<float>(radius), 0.0f);
      const float inner = RoundedCoverage(x, y, width, height, radius - 1.0f, 1.0f);
      Rgba colour = Mix(top, bottom, static_cast<float>(y) / std::max(1, height - 1));
      colour = Mix(rim, colour, inner);
      colour.a *= outer;
      At(panel, x, y) = Premultiplied(colour);
    }
  return panel;
}

Bitmap DrawOrb(int diameter) {
  Bitmap orb(diameter, diameter);
  if (!orb.IsOk()) return orb;
  const float radius = diameter / 2.0f;
  const Rgba core{0.55f, 0.85f, 1.0f, 1.0f}, edge{0.12f, 0.32f, 0.85f, 1.0f}, shine{1.0f, 1.0f, 1.0f, 1.0f};
  for (int y = 0; y < diameter; ++y)
    for (int x = 0; x < diameter; ++x) {
      const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
      const float distance = std::sqrt(dx * dx + dy * dy);
      Rgba colour = Mix(core, edge, std::min(1.0f, distance / radius));
      // A soft highlight up and to the left.
      const float hx = dx + radius * 0.35f, hy = dy + radius * 0.4f;
      const float highlight = std::max(0.0f, 1.0f - std::sqrt(hx * hx + hy * hy) / (radius * 0.45f));
      colour = Mix(colour, shine, highlight * highlight * 0.8f);
      colour.a = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
      At(orb, x, y) = Premultiplied(colour);
    }
  return orb;
}

}  // namespace Helvar::UI::demo
