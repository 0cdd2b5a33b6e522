#pragma once
// The pictures of the program folder that the shell's pop-ups show, read
// by absolute path (never through a working-directory change) at the
// display's scale.
#include <wx/string.h>

#include "helvar/ui/Bitmap.h"
#include "helvar/ui/PicturesAhead.h"

namespace Helvar {
namespace UI {

// The program folder, or the folder a test set; empty without the
// utilities.
wxString ProgramFolder();

// Tests point the pictures at a temporary program folder; empty restores
// the real one.
void SetProgramFolderForTesting(const wxString& folder);

// `relative` ("Images/etc/welcome.png") under the program folder, scaled by
// HLV_FACTOR_SCALE and given an alpha channel; an empty bitmap when there
// is no program folder or the file does not load.
Bitmap LoadProgramPicture(const wxString& relative);

// The picture file at `path` scaled as LoadProgramPicture scales, taken
// from the pictures read ahead when it is among them.
Bitmap LoadScaledPicture(const wxString& path);

}  // namespace UI
}  // namespace Helvar
