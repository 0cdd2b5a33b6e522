#pragma once
// The page of the user manual that links each plug-in's own document.
#include <wx/string.h>
#include <wx/vector.h>

#include "helvar/PluginManager.h"

namespace Helvar {

// Names are escaped and the documents linked as percent-encoded file URLs,
// whatever characters the names and paths hold.
wxString PluginDocumentPage(const wxVector<PluginDocInfo>& rows);

}  // namespace Helvar
