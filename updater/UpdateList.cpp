/*
 * Turns the server's XML into update records and a list of what is newer than the installed
 * versions. FindNewer reads the core's version from the root itself and the plug-ins from its
 * "list" child, and compares them through IsNewer. Entries that cannot be judged add a line to
 * `skipped` for the caller to print, and the walk goes on with the next one.
 */
#include "updater/UpdateList.h"

#include <wx/xml/xml.h>

#include "helvar/IPlugin.h"
#include "updater/InstalledPlugins.h"
#include "updater/RunReport.h"
#include "updater/VersionText.h"

namespace Helvar {
namespace Updater {
namespace {

// Only direct children count, and the type test passes over the text and comment nodes that lie
// between elements.
const wxXmlNode* FirstChild(const wxXmlNode& parent, const wxString& name) {
  for (const wxXmlNode* child = parent.GetChildren(); child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name) return child;
  return nullptr;
}

wxString ChildText(const wxXmlNode& parent, const wxString& name) {
  const wxXmlNode* child = FirstChild(parent, name);
  return child ? child->GetNodeContent() : wxString();
}

wxString Quoted(const wxString& text) { return "\"" + Printable(text, 40) + "\""; }

// An unreadable offered version counts as not newer, so bad list data cannot raise an update.
// `what` opens the message and names the entry.
bool IsNewer(const wxString& offered, const VERSION& have, const wxString& what, wxArrayString& skipped) {
  VERSION version{};
  if (!ParseVersion(offered, version)) {
    skipped.push_back(what + " version " + Quoted(offered) + " is not readable, skipped");
    return false;
  }
  return ComparePluginVersion(version, have) > 0;
}

}  // namespace

void ParseUpdateNode(UpdateRecord& out, const wxXmlNode& parent) {
  out.update = ChildText(parent, "update");
  out.version = ChildText(parent, "version");
  out.date = ChildText(parent, "date");
  out.url = ChildText(parent, "url");
  out.note = ChildText(parent, "note");
}

std::vector<NewerItem> FindNewer(const wxXmlNode& root, const wxString& coreVersion, bool checkInstalled,
                                 bool reportNew, const InstalledPlugins& installed, wxArrayString& skipped) {
  std::vector<NewerItem> newer;
  UpdateRecord core;
  ParseUpdateNode(core, root);
  VERSION have{};
  // An unreadable installed version drops only the core comparison; the plug-ins below are still
  // looked at.
  if (!ParseVersion(coreVersion, have))
    skipped.push_back("installed core version " + Quoted(coreVersion) + " is not readable, core skipped");
  else if (IsNewer(core.version, have, "list: core", skipped))
    newer.push_back({wxString(), wxString()});

  if (!checkInstalled && !reportNew) return newer;
  const wxXmlNode* list = FirstChild(root, "list");
  if (!list) return newer;
  std::size_t looked = 0;
  for (const wxXmlNode* entry = list->GetChildren(); entry; entry = entry->GetNext()) {
    if (entry->GetType() != wxXML_ELEMENT_NODE || entry->GetName() != "plugin") continue;
    // Other elements are not counted, but plug-in entries with missing attributes are, since the
    // count comes before the attributes are read. The 257th plug-in entry adds one message and
    // ends the walk.
    if (++looked > MAX_PLUGIN_ENTRIES) {
      skipped.push_back(wxString::Format("list: more than %zu plug-in entries, the rest ignored", MAX_PLUGIN_ENTRIES));
      break;
    }
    wxString id, version;
    if (!entry->GetAttribute("id", &id) || !entry->GetAttribute("version", &version)) continue;
    // `plugin` stays null both for an unknown UID and for an unreadable id, so either one is
    // reported as new when `reportNew` is set.
    UID uid{};
    const InstalledPlugin* plugin = nullptr;
    // An id that is no UID names no installed plug-in (not even one whose
    // own id is nil).
    if (UidFromString(id.wc_str(), uid))
      plugin = installed.Find(uid);
    else
      skipped.push_back("list: plug-in id " + Quoted(id) + " is no UID, taken as not installed");
    // `checkInstalled` is tested inside this branch, not beside `plugin`: otherwise, with only
    // `reportNew` set, an installed plug-in would fall through and be listed as "<N/A>".
    if (plugin) {
      if (checkInstalled && IsNewer(version, plugin->version, "list: plug-in " + Quoted(id), skipped))
        newer.push_back({id, FormatVersion(plugin->version)});
    } else if (reportNew) {
      newer.push_back({id, "<N/A>"});
    }
  }
  return newer;
}

}  // namespace Updater
}  // namespace Helvar
