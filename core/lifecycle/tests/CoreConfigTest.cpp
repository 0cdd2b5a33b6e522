#include "core/lifecycle/CoreConfig.h"

#include <gtest/gtest.h>

namespace Helvar::lifecycle {
namespace {

TEST(CoreConfig, StereoCodeTable) {
  struct {
    std::int32_t mode, side, code;
  } cases[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 2}, {1, 2, 3}, {1, 3, 1}, {2, 0, 4}, {2, 2, 4}, {3, 0, 0}, {-1, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(StereoCode(c.mode, c.side), c.code) << c.mode << "/" << c.side;
}

TEST(CoreConfig, BootSoundsAreEmptyWithoutSounds) {
  // No sound manager, or sounds switched off: the animation plays silently.
  EXPECT_TRUE(BootSoundPath("/opt/zaq", "Kickoff", true).empty());
  EXPECT_TRUE(BootSoundPath("/opt/zaq", "AppStart", false).empty());
}

}  // namespace
}  // namespace Helvar::lifecycle
