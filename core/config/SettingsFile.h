#pragma once
// Loading a settings file whole, refusing one that is too large or too deep,
// or that is not a regular file, and writing it again without losing the
// bytes of one that was refused.
#include <cstddef>

#include <wx/string.h>

#include "helvar/ConfigXML.h"

class wxXmlNode;

namespace Helvar::config {

// The root element of the settings file at `path`, owned by the caller; null
// when there is no file or it is refused. A refused file is left as it is
// and logged with an error line naming it (a syntax error also with the
// parser's own line), so the user learns which file was passed over;
// `refused` tells the caller that its bytes must be kept before a save. A
// pipe, a device or a folder is refused without being opened.
wxXmlNode* LoadSettingsFile(const wxString& path, bool& refused);

// Writes `size` bytes at `data` over the settings file at `path` (through a
// link, over the file it leads to), making `folder` first when it is given
// and missing. While `refused`, the file's bytes are first copied beside it
// ("<name>.broken-<time>", logged), and `refused` ends once they are. False
// when nothing was written, with the file and the reason in `failure`.
bool WriteSettingsFile(const wxString& path, const wxString& folder, const void* data, std::size_t size, bool& refused,
                       ConfigXML::SaveFailure& failure);

// The error line of a save that did not happen.
void LogUnsaved(const ConfigXML::SaveFailure& failure);

}  // namespace Helvar::config
