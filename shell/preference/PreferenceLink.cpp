/*
 * Keeps one opener as a plain function pointer; a later registration replaces the earlier one, and
 * OpenPreferences calls the current one.
 */
#include "shell/preference/PreferenceLink.h"

namespace Helvar {
namespace UI {

namespace {
PreferenceOpener g_opener = nullptr;
}  // namespace

void SetPreferenceOpener(PreferenceOpener opener) { g_opener = opener; }

bool OpenPreferences(wxWindow* parent, int panel) {
  if (!g_opener) return false;
  g_opener(parent, panel);
  return true;
}

}  // namespace UI
}  // namespace Helvar
