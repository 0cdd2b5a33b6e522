// The virtual-key table: one row per group of keys, as Windows' US layout
// names them (the display tests drive the keys xdotool can type alone).
#include <gtest/gtest.h>
#include <wx/defs.h>

#include "platform/window/KeyCodes.h"

namespace hlv::platform {
namespace {

TEST(KeyCodes, EveryGroupHasItsVirtualKeys) {
  const struct {
    const char* group;
    int wx;
    int vk;
  } rows[] = {
      {"letters", 'q', 'Q'},
      {"punctuation", ',', 188},
      {"punctuation, shifted", '?', 191},
      {"keypad with Num Lock", WXK_NUMPAD1, 97},
      {"keypad operator", WXK_NUMPAD_DIVIDE, 111},
      {"keypad without Num Lock", WXK_NUMPAD_END, 35},
      {"keypad centre without Num Lock", WXK_NUMPAD_BEGIN, 12},
      {"Caps Lock", WXK_CAPITAL, 20},
      {"Num Lock", WXK_NUMLOCK, 144},
      {"Scroll Lock", WXK_SCROLL, 145},
      {"left Windows key", WXK_WINDOWS_LEFT, 91},
      {"right Windows key", WXK_WINDOWS_RIGHT, 92},
      {"Pause", WXK_PAUSE, 19},
      {"Print", WXK_PRINT, 44},
  };
  for (const auto& row : rows) EXPECT_EQ(VirtualKeyFromWx(row.wx), row.vk) << row.group;
  EXPECT_EQ(VirtualKeyFromKeySym(0xFFEB), 91) << "Super_L";
  EXPECT_EQ(VirtualKeyFromKeySym(0xFFE9), 0) << "Alt_L keeps the toolkit's reading";
}

}  // namespace
}  // namespace hlv::platform
