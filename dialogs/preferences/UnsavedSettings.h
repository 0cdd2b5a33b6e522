#pragma once
// What the preferences tell the user when settings files could not be
// written: which files, in which folder, and why.
#include <vector>

#include <wx/string.h>

#include "helvar/ConfigXML.h"

namespace Helvar {

class IConfig;

// Why `config` (the store of the file `name`) could not save: its file and
// the system's reason; a store that is not over a file gives `name` alone.
ConfigXML::SaveFailure SaveFailureOf(const IConfig& config, const wxString& name);

// The message box's text for the files of `failures`, in their order; the
// files that failed in one folder for one reason are named together.
wxString UnsavedSettingsText(const std::vector<ConfigXML::SaveFailure>& failures);

}  // namespace Helvar
