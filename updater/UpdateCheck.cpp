/*
 * Runs one update check from the server's list to a single merged result. CheckForUpdates fetches
 * the list, scans the installed plug-ins if a flag asks for them, lets FindNewer choose, then
 * calls QueryUpdateDetails for each choice in turn. The two flags and `current` in UpdateInfo must
 * be set by the caller beforehand; `found` and `count` are reset here.
 */
#include "updater/UpdateCheck.h"

#include <wx/xml/xml.h>

#include "updater/InstalledPlugins.h"
#include "updater/RunReport.h"
#include "updater/UpdateServer.h"

namespace Helvar {
namespace Updater {
bool QueryUpdateDetails(const wxString& id, const wxString& coreVersion, const wxString& locale,
                        const UpdateServer& server, UpdateRecord& out, wxString& failure) {
  wxString request = "check.php?";
  if (!id.empty()) request += "id=" + EncodeQueryValue(id) + "&";
  request += "version=" + EncodeQueryValue(coreVersion) + "&locale=" + EncodeQueryValue(locale);
  wxXmlDocument document;
  if (!server.Fetch(request, "details", document, failure)) return false;
  // The root can be dereferenced because Fetch returns true only for a document that has one.
  ParseUpdateNode(out, *document.GetRoot());
  return true;
}

bool CheckForUpdates(UpdateInfo& info, const wxString& coreVersion, const wxString& locale,
                     const UpdateServer& server, const wxString& programFolder, wxString& failure) {
  wxXmlDocument list;
  if (!server.Fetch("list.php", "list", list, failure)) return false;
  info.found = UpdateRecord();
  info.count = 0;

  InstalledPlugins installed;
  // FindNewer returns before it reads `installed` when both flags are off, so the scan can be left
  // out.
  if (info.checkInstalled || info.reportNew) installed.Scan(programFolder);
  wxArrayString skipped;
  const std::vector<NewerItem> newer =
      FindNewer(*list.GetRoot(), coreVersion, info.checkInstalled, info.reportNew, installed, skipped);
  for (const wxString& line : skipped) Tell(line);

  for (const NewerItem& item : newer) {
    UpdateRecord details;
    wxString why;
    if (!QueryUpdateDetails(item.id, coreVersion, locale, server, details, why)) {
      Tell(why + (item.id.empty() ? wxString(", core passed over") : ", plug-in passed over"));
      continue;
    }
    // `count` rises only after details arrive, so the first find that succeeds supplies title,
    // date and address, even if an earlier one failed. Later finds add just their notes.
    if (info.count > 0) {
      info.found.note += "\n\n" + details.note;
    } else {
      info.found = details;
      // For a core find `current` keeps the caller's value.
      if (!item.id.empty()) info.current = item.currentVersion;
    }
    ++info.count;
  }
  return true;
}

}  // namespace Updater
}  // namespace Helvar
