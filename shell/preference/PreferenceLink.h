#pragma once
// How the shell opens the preferences frame without including the settings
// dialogs: they register the opener when they are built into the program.
// UI thread only.
class wxWindow;

namespace Helvar {
namespace UI {

// Makes and shows the frame on `panel` with `parent` (the launcher window);
// the frame owns itself from then on.
using PreferenceOpener = void (*)(wxWindow* parent, int panel);

// null withdraws it.
void SetPreferenceOpener(PreferenceOpener opener);
// False when no opener is registered (nothing is shown then).
bool OpenPreferences(wxWindow* parent, int panel);

}  // namespace UI
}  // namespace Helvar
