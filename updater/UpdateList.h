#pragma once
// Reading the server's answers: the update records and what the list names
// newer than what is installed.
#include <cstddef>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxXmlNode;

namespace Helvar {
namespace Updater {

class InstalledPlugins;

struct UpdateRecord {
  wxString url, date, update, version, note;
};

// Fills `out` from the text of the first child of each name ("update",
// "version", "date", "url", "note"); a missing child leaves its field empty.
void ParseUpdateNode(UpdateRecord& out, const wxXmlNode& parent);

// Something the list has newer than what is installed.
struct NewerItem {
  wxString id;              // empty for the core
  wxString currentVersion;  // a plug-in's installed version, "<N/A>" when not installed; empty for the core
};

// The list's plug-in entries beyond this many are not looked at.
constexpr std::size_t MAX_PLUGIN_ENTRIES = 256;

// The core first when the list's version is newer than `coreVersion`, then
// the entries of the first "list" child in their order: installed plug-ins
// with a newer version when `checkInstalled`, plug-ins that are not
// installed when `reportNew` (`installed` is only read when either is set).
// Why an entry was passed over is added to `skipped`.
std::vector<NewerItem> FindNewer(const wxXmlNode& root, const wxString& coreVersion, bool checkInstalled,
                                 bool reportNew, const InstalledPlugins& installed, wxArrayString& skipped);

}  // namespace Updater
}  // namespace Helvar
