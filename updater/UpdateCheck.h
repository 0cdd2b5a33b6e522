#pragma once
// One update check: the list, the details of whatever is newer, and what the
// dialog shows.
#include <wx/string.h>

#include "updater/UpdateList.h"

namespace Helvar {
namespace Updater {

class UpdateServer;

struct UpdateInfo {
  bool checkInstalled = false;  // compare the installed plug-ins too
  bool reportNew = false;       // name listed plug-ins that are not installed
  wxString current;             // the version the dialog calls current
  UpdateRecord found;           // the first find; the notes of every find
  unsigned count = 0;           // how many newer things were found
};

// Asks the server's list and the details of everything newer. False when the
// list did not come (`failure` tells why); a details request that fails
// only passes that find over. Passed-over entries are told on standard
// error. Plug-ins are looked for under `programFolder`.
bool CheckForUpdates(UpdateInfo& info, const wxString& coreVersion, const wxString& locale,
                     const UpdateServer& server, const wxString& programFolder, wxString& failure);

// The details of `id` (the core when empty) into `out`; false with the
// reason in `failure`.
bool QueryUpdateDetails(const wxString& id, const wxString& coreVersion, const wxString& locale,
                        const UpdateServer& server, UpdateRecord& out, wxString& failure);

}  // namespace Updater
}  // namespace Helvar
