// zaq-utils: the launcher program.
#include "launcher/app/LauncherApp.h"
#include "platform/display/GlVisualProbe.h"

wxIMPLEMENT_APP_NO_MAIN(zaq::LauncherApp);

int main(int argc, char** argv) {
  // Neither launcher mode draws through the toolkit's OpenGL (the 3D one
  // renders through EGL offscreen): its probe of the visuals would load the
  // GL driver for nothing. LauncherApp::OnInit restores the setting.
  hlv::platform::SkipGlVisualProbe();
  // No thread of ours starts before the toolkit is up: its start adds to the
  // environment, and an addition may free the array a thread reads getenv
  // from.
  return wxEntry(argc, argv);
}
