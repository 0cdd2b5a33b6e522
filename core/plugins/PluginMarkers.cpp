// Removal marks and configuration resets of single plug-ins.
#include <wx/file.h>
#include <wx/filename.h>

#include "helvar/PluginManager.h"
#include "helvar/Utils.h"

namespace Helvar {

namespace {

// The name must stay the same as the one RemoveMarkedFolders() looks for at start-up.
wxString RemovalMark(const wxString& pluginFolder) { return pluginFolder + "/MODULE_DELETED"; }

}  // namespace

bool PluginManager::IsRemoved(const Plugin* plugin) const {
  return plugin && wxFileName::FileExists(RemovalMark(plugin->folderPath_));
}

// Only sets or clears the mark; the folder itself goes at the next start, so until then the
// removal can be taken back.
bool PluginManager::RemovePlugin(Plugin* plugin, bool remove) {
  if (!plugin) return false;
  const wxString mark = RemovalMark(plugin->folderPath_);
  if (remove) {
    wxFile file;
    return file.Create(mark, true);
  }
  // Clearing a mark that is not there counts as success.
  return !wxFileName::FileExists(mark) || wxRemoveFile(mark);
}

bool PluginManager::ResetPlugin(Plugin* plugin) { return plugin && Utils::RemoveDir(plugin->configPath_); }

}  // namespace Helvar
