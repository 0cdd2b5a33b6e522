#include "platform/DisplayScale.h"

#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace hlv::platform {
namespace {

bool ParsePositive(const char* text, double& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(value) || value <= 0) return false;
  out = value;
  return true;
}

// Xft.dpi from the root window's resource database, without going through
// GTK (this runs while the library loads, before any toolkit is up).
std::string ReadXftDpi() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  std::string dpi;
  if (const char* value = XGetDefault(display, "Xft", "dpi")) dpi = value;
  XCloseDisplay(display);
  return dpi;
}

}  // namespace

double ComputeDisplayScaleFactor(const char* override_text, const char* gdk_scale_text,
                                 const char* gdk_dpi_scale_text, const char* xft_dpi_text) {
  double value = 0;
  if (ParsePositive(override_text, value)) return value;
  // GDK takes the integer part of its scale, and a scale below 1 as 1.
  double gdk_scale = 1;
  if (!ParsePositive(gdk_scale_text, gdk_scale) || gdk_scale < 1) gdk_scale = 1;
  double dpi_scale = 1;
  if (!ParsePositive(gdk_dpi_scale_text, dpi_scale)) dpi_scale = 1;
  double dpi = 96;
  if (!ParsePositive(xft_dpi_text, dpi)) dpi = 96;
  return std::floor(gdk_scale) * dpi / 96.0 * dpi_scale;
}

double ReadDisplayScaleFactor() {
  const char* override_text = std::getenv("HLV_FACTOR_SCALE");
  double value = 0;
  if (ParsePositive(override_text, value)) return value;
  std::string dpi = std::getenv("DISPLAY") ? ReadXftDpi() : std::string();
  return ComputeDisplayScaleFactor(nullptr, std::getenv("GDK_SCALE"), std::getenv("GDK_DPI_SCALE"), dpi.c_str());
}

}  // namespace hlv::platform
