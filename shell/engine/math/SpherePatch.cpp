#include "shell/engine/math/SpherePatch.h"

#include <algorithm>
#include <cmath>

namespace Helvar {
namespace UI {

std::uint32_t PatchGridLines(std::uint32_t pixels) { return std::clamp<std::uint32_t>(pixels / 10, 2, 100); }

SpherePatch BuildSpherePatch(std::uint32_t columns, std::uint32_t rows, float horizontalSpan, float verticalSpan,
                             float radius) {
  const float pi = 3.14159265358979f;
  SpherePatch patch;
  patch.columns = columns;
  patch.rows = rows;
  patch.horizontalSpan = horizontalSpan;
  patch.verticalSpan = verticalSpan;
  patch.vertices.reserve(std::size_t{columns} * rows);
  for (std::uint32_t i = 0; i < rows; ++i) {
    const float phi = pi / 2 - verticalSpan / 2 + static_cast<float>(i) * verticalSpan / static_cast<float>(rows - 1);
    for (std::uint32_t j = 0; j < columns; ++j) {
      const float theta =
          -horizontalSpan / 2 + static_cast<float>(j) * horizontalSpan / static_cast<float>(columns - 1);
      patch.vertices.push_back({radius * std::sin(phi) * std::sin(theta), radius * std::cos(phi),
                                radius * std::sin(phi) * std::cos(theta),
                                static_cast<float>(j) / static_cast<float>(columns - 1),
                                1.0f - static_cast<float>(i) / static_cast<float>(rows - 1)});
    }
  }
  patch.indices.reserve(std::size_t{columns - 1} * (rows - 1) * 6);
  for (std::uint32_t i = 0; i + 1 < rows; ++i) {
    for (std::uint32_t j = 0; j + 1 < columns; ++j) {
      const auto b = static_cast<std::uint16_t>(i * columns + j);
      const auto c = static_cast<std::uint16_t>(columns);
      patch.indices.insert(patch.indices.end(), {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + c),
                                                 static_cast<std::uint16_t>(b + 1),
                                                 static_cast<std::uint16_t>(b + c + 1),
                                                 static_cast<std::uint16_t>(b + c)});
    }
  }
  const float depth = radius - radius * std::cos(horizontalSpan / 2) * std::cos(verticalSpan / 2);
  patch.box.centre = {0.0f, 0.0f, radius - depth / 2};
  patch.box.size = {2 * radius * std::sin(horizontalSpan / 2), 2 * radius * std::sin(verticalSpan / 2), depth};
  return patch;
}

}  // namespace UI
}  // namespace Helvar
