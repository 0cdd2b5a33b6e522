#pragma once
// The chooser's pictures in one solid colour each, so that a pixel tells
// which picture a button shows; "dialog.png" in four bands: the header
// (red), the one row the body stretches (green), rows that never show
// (blue) and the footer (yellow).
#include <cstdint>
#include <string>

namespace Helvar {
namespace test {

struct ChooserPicture {
  const char* path;
  int width, height;
  std::uint32_t rgb;
};

inline constexpr std::uint32_t NEXT_RGB = 0x10C010, YES_RGB = 0x1010C0, YES_DISABLED_RGB = 0x808080;

inline constexpr ChooserPicture CHOOSER_ICONS[] = {
    {"Images/icon/prev_normal.png", 28, 28, 0xC01010},  {"Images/icon/prev_hover.png", 28, 28, 0xC01011},
    {"Images/icon/prev_press.png", 28, 28, 0xC01012},   {"Images/icon/next_normal.png", 28, 28, NEXT_RGB},
    {"Images/icon/next_hover.png", 28, 28, NEXT_RGB},   {"Images/icon/next_press.png", 28, 28, NEXT_RGB},
    {"Images/icon/ok_normal.png", 40, 40, YES_RGB},      {"Images/icon/ok_hover.png", 40, 40, YES_RGB},
    {"Images/icon/ok_disable.png", 40, 40, YES_DISABLED_RGB}, {"Images/icon/cancel_normal.png", 40, 40, 0xC0C010},
    {"Images/icon/cancel_hover.png", 40, 40, 0xC0C011},
};

// Rows of dialog.png (350 x 253): 0-82 header, 83 the body row, 84-148
// skipped, 149-252 footer.
inline std::uint32_t DialogRow(int y) { return y < 83 ? 0xE00000 : y == 83 ? 0x00E000 : y < 149 ? 0x0000E0 : 0xE0E000; }

}  // namespace test
}  // namespace Helvar
