#include "platform/DisplayScale.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
  const char* override_text;
  const char* gdk_scale;
  const char* xft_dpi;
  double expected;
};

TEST(DisplayScale, RuleTable) {
  const ScaleCase cases[] = {
      {nullptr, nullptr, nullptr, 1.0},  // nothing known
      {"1.5", "2", "192", 1.5},          // the override wins
      {"abc", nullptr, "144", 1.5},      // a bad override is ignored
      {"-2", "2", nullptr, 2.0},         // so is a non-positive one
      {nullptr, "2", "96", 2.0},
      {nullptr, "2", "120", 2.5},
      {nullptr, "0", "96", 1.0},  // a nonsense GDK scale counts as 1
      {nullptr, nullptr, "x", 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(hlv::platform::ComputeDisplayScaleFactor(c.override_text, c.gdk_scale, c.xft_dpi),
                     c.expected)
        << (c.override_text ? c.override_text : "-") << " " << (c.gdk_scale ? c.gdk_scale : "-") << " "
        << (c.xft_dpi ? c.xft_dpi : "-");
  }
}

}  // namespace
