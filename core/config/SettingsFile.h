#pragma once
// Loading a settings file whole, refusing one that is too large or too deep,
// and keeping a refused file's bytes before anything is saved over it.
#include <wx/string.h>

class wxXmlNode;

namespace Helvar::config {

// The root element of the settings file at `path`, owned by the caller; null
// when there is no file or it is refused. A refused file is left as it is
// and logged with an error line naming it (a syntax error also with the
// parser's own line), so the user learns which file was passed over;
// `refused` tells the caller that its bytes must be kept before a save.
wxXmlNode* LoadSettingsFile(const wxString& path, bool& refused);

// Copies the refused file at `path` beside itself ("<name>.broken-<time>")
// and logs the copy's name. True when the file may now be written over:
// the copy is on disk, or the file is gone.
bool KeepRefusedSettingsFile(const wxString& path);

}  // namespace Helvar::config
