/*
 * Derives two densities from one short-lived X connection: the physical one from the screen's
 * size, the logical one from a resource string. The arithmetic and parsing take plain values, so
 * they work without a display.
 */
#include "platform/session/ScreenDensity.h"

#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>

namespace hlv::platform {

std::uint32_t PhysicalDpi(int width_px, int height_px, int width_mm, int height_mm, std::uint32_t fallback) {
  if (width_mm <= 0 || height_mm <= 0 || width_px <= 0 || height_px <= 0) return fallback;
  // 1920x1080 pixels on 480x270 mm give 4 * 25.4 = 101.6 on both axes, returned as 101.
  const float horizontal = static_cast<float>(width_px) / static_cast<float>(width_mm) * 25.4f;
  const float vertical = static_cast<float>(height_px) / static_cast<float>(height_mm) * 25.4f;
  return static_cast<std::uint32_t>((horizontal + vertical) * 0.5f);
}

std::uint32_t LogicalPpi(const char* xft_dpi) {
  if (!xft_dpi || !*xft_dpi) return 96;
  char* end = nullptr;
  const double value = std::strtod(xft_dpi, &end);
  // Trailing text such as "96dpi", infinities and values outside 1 to 10000 fall back; the bound
  // also keeps the cast in range.
  if (end == xft_dpi || *end != '\0' || !std::isfinite(value) || value < 1 || value > 10000) return 96;
  return static_cast<std::uint32_t>(value);
}

ScreenDensity ReadScreenDensity() {
  ScreenDensity density;
  if (!std::getenv("DISPLAY")) return density;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return density;
  const int screen = DefaultScreen(display);
  density.dpi = PhysicalDpi(DisplayWidth(display, screen), DisplayHeight(display, screen),
                            DisplayWidthMM(display, screen), DisplayHeightMM(display, screen), density.dpi);
  // The string belongs to Xlib, so it is parsed before the display closes.
  density.ppi = LogicalPpi(XGetDefault(display, "Xft", "dpi"));
  XCloseDisplay(display);
  return density;
}

}  // namespace hlv::platform
