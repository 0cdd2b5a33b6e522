/*
 * Runs one table of settings through the display scale computation, covering their precedence, how
 * they combine and what bad values count as. The inputs are passed as text, so the test does not
 * depend on the desktop it runs on.
 */
#include "platform/DisplayScale.h"

#include <gtest/gtest.h>

namespace {

// A null text means that the setting is absent.
struct ScaleCase {
  const char* name;
  const char* override_text;
  const char* gdk_scale;
  const char* gdk_dpi_scale;
  const char* xft_dpi;
  double expected;
};

TEST(DisplayScale, RuleTable) {
  // Without a valid override the rows follow one product: whole GDK scale, at least 1, times
  // Xft.dpi / 96 times the GDK dpi scale. With 2, 192 and 0.5 that is 2 * 2 * 0.5 = 2.
  const ScaleCase cases[] = {
      {"nothing known", nullptr, nullptr, nullptr, nullptr, 1.0},
      {"the override wins", "1.5", "2", "0.5", "192", 1.5},
      {"a bad override is ignored", "abc", nullptr, nullptr, "144", 1.5},
      {"so is a non-positive one", "-2", "2", nullptr, nullptr, 2.0},
      {"Xft.dpi 120", nullptr, nullptr, nullptr, "120", 1.25},
      {"Xft.dpi 144", nullptr, nullptr, nullptr, "144", 1.5},
      {"Xft.dpi 192 (a desktop at 200 %)", nullptr, nullptr, nullptr, "192", 2.0},
      {"GDK_SCALE 2", nullptr, "2", nullptr, nullptr, 2.0},
      {"GDK_SCALE 2 at 96 dpi", nullptr, "2", nullptr, "96", 2.0},
      {"GDK_SCALE 2 at 120 dpi", nullptr, "2", nullptr, "120", 2.5},
      {"GDK_SCALE 2, Xft.dpi 192, GDK_DPI_SCALE 0.5", nullptr, "2", "0.5", "192", 2.0},
      {"GDK_DPI_SCALE 1.5 alone", nullptr, nullptr, "1.5", nullptr, 1.5},
      {"GDK_DPI_SCALE with Xft.dpi", nullptr, nullptr, "1.25", "192", 2.5},
      {"a fractional GDK scale counts by its integer part", nullptr, "1.5", nullptr, "96", 1.0},
      {"a GDK scale of 0 counts as 1", nullptr, "0", nullptr, "96", 1.0},
      {"a GDK scale below 1 counts as 1", nullptr, "0.5", nullptr, "192", 2.0},
      {"a bad GDK_DPI_SCALE counts as 1", nullptr, "2", "none", "96", 2.0},
      {"a bad Xft.dpi counts as 96", nullptr, nullptr, nullptr, "x", 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(hlv::platform::ComputeDisplayScaleFactor(c.override_text, c.gdk_scale, c.gdk_dpi_scale, c.xft_dpi),
                     c.expected)
        << c.name;
  }
}

}  // namespace
