/*
 * Loads the plug-in modules below the program folder, asks each for its id and version, and keeps
 * the answers in a list that is searched by id.
 */
#include "updater/InstalledPlugins.h"

#include <string>

#include <wx/filename.h>

#include "core/plugins/PluginFolders.h"
#include "helvar/IPlugin.h"
#include "platform/Names.h"
#include "platform/module/ModuleFile.h"
#include "updater/RunReport.h"

namespace Helvar {
namespace Updater {

void InstalledPlugins::Scan(const wxString& programFolder) {
  entries_.clear();
  const wxString plugins = programFolder + "/Plugins/";
  for (const wxString& name : plugins::SortedSubfolders(plugins)) {
    const wxString path = plugins + name + "/" + hlv::platform::names::kPluginModule;
    if (!wxFileName::FileExists(path)) continue;
    std::string error;
    void* module = hlv::platform::OpenModule(path.utf8_string(), error);
    if (!module) {
      Tell("plug-in skipped: " + wxString::FromUTF8(error));
      continue;
    }
    auto getInfo = reinterpret_cast<DllGetInfoFunction>(hlv::platform::ModuleSymbol(module, "DllGetInfo"));
    // Unlike a failed load, a missing DllGetInfo or a null answer is passed over without a
    // message.
    if (!getInfo) continue;
    // Id and version are copied into the entry.
    if (const PLUGIN_INFO* info = getInfo()) entries_.push_back({info->id, info->version});
  }
}

const InstalledPlugin* InstalledPlugins::Find(const UID& id) const {
  // Equal ids are not merged, so the first entry wins. The pointer is good only until Scan or Add
  // changes the list.
  for (const InstalledPlugin& plugin : entries_)
    if (plugin.id == id) return &plugin;
  return nullptr;
}

}  // namespace Updater
}  // namespace Helvar
