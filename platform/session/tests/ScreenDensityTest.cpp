/*
 * Two tables pin down the density helpers: one averages the densities of both axes, the other
 * parses a text value, and both fall back to a default on unusable input.
 */
#include "platform/session/ScreenDensity.h"

#include <gtest/gtest.h>

namespace {

using hlv::platform::LogicalPpi;
using hlv::platform::PhysicalDpi;

TEST(ScreenDensityTest, PhysicalDensityAveragesBothAxes) {
  // The 3840x2160 row averages 162.56 and 161.36 to 161.96 and expects 161, so rounding would fail
  // it.
  const struct {
    int w, h, wmm, hmm;
    std::uint32_t expected;
  } table[] = {
      {1920, 1080, 510, 287, 95},  // 95.62 and 95.58, truncated
      {1280, 1024, 338, 270, 96},
      {3840, 2160, 600, 340, 161},
      {1920, 1080, 0, 287, 72},  // no physical size known
      {1920, 1080, 510, 0, 72},
  };
  for (const auto& row : table)
    EXPECT_EQ(PhysicalDpi(row.w, row.h, row.wmm, row.hmm, 72), row.expected) << row.w << "x" << row.h;
}

TEST(ScreenDensityTest, LogicalDensityComesFromXftDpi) {
  // Trailing text rejects the whole value: "12x" gives 96, not 12.
  const struct {
    const char* text;
    std::uint32_t expected;
  } table[] = {{"144", 144}, {"96", 96}, {"120.6", 120}, {nullptr, 96}, {"", 96}, {"abc", 96}, {"-5", 96}, {"12x", 96}};
  for (const auto& row : table) EXPECT_EQ(LogicalPpi(row.text), row.expected) << (row.text ? row.text : "(null)");
}

}  // namespace
