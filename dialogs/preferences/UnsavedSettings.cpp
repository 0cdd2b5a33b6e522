/*
 * Turns failed saves of settings files into one message, naming the files by folder and reason.
 */
#include "dialogs/preferences/UnsavedSettings.h"

#include <wx/filefn.h>
#include <wx/intl.h>

namespace Helvar {

ConfigXML::SaveFailure SaveFailureOf(const IConfig& config, const wxString& name) {
  if (const auto* file = dynamic_cast<const ConfigXML*>(&config)) return file->LastSaveFailure();
  // No file stands behind this store, so the reason stays empty.
  return ConfigXML::SaveFailure{name, wxString()};
}

wxString UnsavedSettingsText(const std::vector<ConfigXML::SaveFailure>& failures) {
  wxString where;
  for (std::size_t i = 0; i < failures.size();) {
    const wxString folder = wxPathOnly(failures[i].file);
    const wxString& reason = failures[i].reason;
    wxString names;
    // Merges only neighbours: failures in folders A, A, B, A give three groups. The first pass
    // always matches itself, so `i` advances and the outer loop ends.
    for (; i < failures.size() && wxPathOnly(failures[i].file) == folder && failures[i].reason == reason; ++i)
      names += (names.empty() ? "\"" : ", \"") + wxFileNameFromPath(failures[i].file) + "\"";
    if (!where.empty()) where += "; ";
    where += folder.empty() ? names : wxString::Format(_("%s in \"%s\": %s"), names, folder, reason);
  }
  return wxString::Format(_("The settings could not be written to %s. Your changes are still here."), where);
}

}  // namespace Helvar
