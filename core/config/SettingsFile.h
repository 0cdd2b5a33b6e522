#pragma once
// Loading a settings file whole, refusing one that is too large or too deep.
#include <wx/string.h>

class wxXmlNode;

namespace Helvar::config {

// The root element of the settings file at `path`, owned by the caller; null
// when there is no file or it is refused. A refused file is left as it is
// and logged with an error line naming it (a syntax error also with the
// parser's own line), so the user learns which file was passed over.
wxXmlNode* LoadSettingsFile(const wxString& path);

}  // namespace Helvar::config
