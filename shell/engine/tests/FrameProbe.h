#pragma once
// What the frame tests place and measure: solid patches at screen places,
// and the extent and centroid of the pixels a test picks out.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shell/engine/tests/EngineTestSupport.h"

namespace Helvar {
namespace UI {
namespace testing {

// A solid w x h object with its top-left corner at screen `position`,
// shown; owned by the caller.
std::unique_ptr<RenderObject> MakePatch(RenderEngineGL& engine, std::uint32_t width, std::uint32_t height,
                                        std::uint32_t argb, const Vector& position, const Vector& angles = {0, 0, 0});

// The pixels for which `picked` holds: how many, their bounds (right and
// bottom inclusive) and their centroid.
struct Region {
  long count = 0;
  int left = 0, top = 0, right = -1, bottom = -1;
  double x = 0, y = 0;
  int width() const { return right - left + 1; }
};
Region Measure(const Picture& picture, const std::function<bool(std::uint32_t pixel)>& picked);
// Whether a channel (16 red, 8 green, 0 blue, 24 alpha) is at least half on.
std::function<bool(std::uint32_t)> ChannelOn(int shift);

}  // namespace testing
}  // namespace UI
}  // namespace Helvar
