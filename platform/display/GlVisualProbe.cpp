#include "platform/display/GlVisualProbe.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace hlv::platform {
namespace {

// GDK reads this variable once, while it opens the display.
constexpr const char* GDK_GL_VARIABLE = "GDK_GL";

// What the environment held before SkipGlVisualProbe, if anything. UI thread only.
std::optional<std::string>& SavedSetting() {
  static std::optional<std::string> saved;
  return saved;
}

bool g_skipped = false;

}  // namespace

void SkipGlVisualProbe() {
  if (const char* value = std::getenv(GDK_GL_VARIABLE)) SavedSetting() = value;
  setenv(GDK_GL_VARIABLE, "disable", 1);
  g_skipped = true;
}

void RestoreGlVisualProbe() {
  if (!g_skipped) return;
  g_skipped = false;
  if (SavedSetting()) {
    setenv(GDK_GL_VARIABLE, SavedSetting()->c_str(), 1);
    SavedSetting().reset();
  } else {
    unsetenv(GDK_GL_VARIABLE);
  }
}

}  // namespace hlv::platform
