// The settings' modifier bits and virtual-key codes in X terms.
#include <gtest/gtest.h>
#include <X11/X.h>
#include <X11/keysym.h>

#include "platform/hotkey/GlobalHotkey.h"

namespace hlv::platform {
namespace {

TEST(KeyMappingTest, ModifierBitsBecomeXMasks) {
  struct Row {
    int bits;
    unsigned int mask;
  };
  const Row rows[] = {
      {0, 0},
      {1, Mod1Mask},
      {2, ControlMask},
      {4, ShiftMask},
      {8, Mod4Mask},
      {1 | 2 | 4 | 8, Mod1Mask | ControlMask | ShiftMask | Mod4Mask},
      // Bits beyond the four (a hand-edited setting) are ignored.
      {0x4000 | 2, ControlMask},
  };
  for (const Row& row : rows) EXPECT_EQ(XModifiersOfHotkey(row.bits), row.mask) << "bits " << row.bits;
}

TEST(KeyMappingTest, VirtualKeysBecomeKeysyms) {
  struct Row {
    int virtual_key;
    std::uint32_t keysym;
  };
  const Row rows[] = {
      {'A', XK_a},
      {'S', XK_s},
      {'Z', XK_z},
      {'0', XK_0},
      {'9', XK_9},
      {0x70, XK_F1},
      {0x7B, XK_F12},
      {0x87, XK_F24},
      {0xBA, XK_semicolon},
      {0xBB, XK_equal},
      {0xBC, XK_comma},
      {0xBD, XK_minus},
      {0xBE, XK_period},
      {0xBF, XK_slash},
      {0xC0, XK_grave},
      {0xDB, XK_bracketleft},
      {0xDC, XK_backslash},
      {0xDD, XK_bracketright},
      {0xDE, XK_apostrophe},
      {0xE2, XK_less},
      // Codes outside the table have no key: no hotkey rather than a wrong one.
      {0, NoSymbol},
      {'a', NoSymbol},
      {0x88, NoSymbol},
      {0x153, NoSymbol},
      {-1, NoSymbol},
  };
  for (const Row& row : rows)
    EXPECT_EQ(KeysymOfVirtualKey(row.virtual_key), row.keysym) << "virtual key 0x" << std::hex << row.virtual_key;
}

}  // namespace
}  // namespace hlv::platform
