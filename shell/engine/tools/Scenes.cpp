#include "shell/engine/tools/Scenes.h"

#include <cmath>
#include <memory>
#include <vector>

namespace Helvar {
namespace UI {
namespace {

using Pixels = std::vector<std::uint32_t>;

std::uint32_t Premultiplied(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
}

// Smooth pictures: both rasterisers sample them with linear filtering, so
// the texel grid leaves no hard edges to round differently.
Pixels Gradient(std::uint32_t width, std::uint32_t height, std::uint32_t alpha) {
  Pixels pixels(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      pixels[std::size_t{y} * width + x] = Premultiplied(alpha, 255 * x / width, 255 * y / height, 160);
  return pixels;
}

Pixels Rings(std::uint32_t width, std::uint32_t height) {
  Pixels pixels(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const double dx = x - width / 2.0, dy = y - height / 2.0;
      const double wave = 0.5 + 0.5 * std::cos(std::sqrt(dx * dx + dy * dy) / 9.0);
      const auto level = static_cast<std::uint32_t>(wave * 255);
      pixels[std::size_t{y} * width + x] = Premultiplied(255, level, 96, 255 - level);
    }
  return pixels;
}

// A window-like picture: an opaque body, a darker title band at the top of
// the picture (the last rows: toolkit rows run bottom-up) and a transparent
// margin.
Pixels Panel(std::uint32_t width, std::uint32_t height) {
  Pixels pixels(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const bool margin = x < 6 || y < 6 || x >= width - 6 || y >= height - 6;
      const bool title = y >= height - 40;
      pixels[std::size_t{y} * width + x] =
          margin ? 0u : title ? Premultiplied(255, 40, 60, 120) : Premultiplied(230, 220, 225, 235 - 60 * y / height);
    }
  return pixels;
}

struct Placed {
  std::uint32_t width, height;
  Pixels pixels;
  Vector position, angles, scale;
  std::uint32_t color;
};

bool Patches(RenderEngineGL& engine, SceneObjects& objects) {
  RenderFeatures features = engine.GetFeatures();
  features.textureFilter = 2;
  engine.SetFeatures(features);
  engine.SetBackgroundColor(0xFF182430u);
  engine.SetCamera({-20, 10, 0}, {0.04f, -0.06f, 0.0f});
  const Placed placed[] = {
      {420, 300, Gradient(420, 300, 255), {80, 60, 0}, {0, 0, 0}, {1, 1, 1}, 0xFFFFFFFFu},
      {360, 360, Rings(360, 360), {760, 80, -60}, {0, 0.45f, 0}, {1, 1, 1}, 0xFFFFFFFFu},
      {520, 220, Panel(520, 220), {300, 420, 0}, {-0.35f, 0, 0.05f}, {1.1f, 1.1f, 1}, 0xFFFFFFFFu},
      {240, 240, Gradient(240, 240, 200), {980, 430, 40}, {0.2f, -0.3f, 0.4f}, {1, 1, 1}, 0xC0FFFFFFu},
      {2000, 50, Rings(2000, 50), {-200, 650, 0}, {0, 0, 0}, {1, 1, 1}, 0xFFFFFFFFu},
  };
  std::vector<RenderObject*> list;
  for (const Placed& p : placed) {
    std::unique_ptr<RenderObject> object(engine.CreateObject(p.width, p.height));
    if (!object || !engine.UpdateObject(object.get(), p.pixels.data(), p.width, p.height, false) ||
        !engine.SetObjectTransform(object.get(), true, p.color, p.position, p.angles, p.scale))
      return false;
    list.push_back(object.get());
    objects.push_back(std::move(object));
  }
  return engine.Render(RenderList{static_cast<std::uint32_t>(list.size()), list.data()}, true);
}

}  // namespace

const SceneBuilder* FindScene(const std::string& name) {
  static const std::pair<const char*, SceneBuilder> scenes[] = {{"patches", &Patches}};
  for (const auto& scene : scenes)
    if (name == scene.first) return &scene.second;
  return nullptr;
}

std::string SceneNames() { return "patches"; }

}  // namespace UI
}  // namespace Helvar
