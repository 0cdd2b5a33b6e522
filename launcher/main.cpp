// zaq-utils: the launcher program.
#include "launcher/app/LauncherApp.h"

wxIMPLEMENT_APP(zaq::LauncherApp);
