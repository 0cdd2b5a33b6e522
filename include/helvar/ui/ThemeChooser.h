#pragma once
// The theme chooser as the shell runs it for the UI manager's theme switch
// (UIManager::ShowThemeBox is the way for everyone else).
#include "helvar/Result.h"
#include "helvar/Uid.h"
#include "helvar/helvar_export.h"

namespace Helvar {
namespace UI {

// Runs a theme box modally: E_FAIL when it cannot be made; else S_OK with
// the id of the button that closed it (5103 yes, 5104 no, -3 when the loop
// ended otherwise) and the theme selected then (HLV_ID_NULL when none is
// installed).
HELVAR_EXPORT HLVRESULT RunThemeChooser(int& result, UID& selected);

}  // namespace UI
}  // namespace Helvar
