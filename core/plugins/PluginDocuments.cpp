// Each plug-in's user guide: "help.html" in its folder.
#include <wx/filename.h>

#include "helvar/IExecute.h"
#include "helvar/PluginManager.h"
#include "helvar/Utils.h"

namespace Helvar {

namespace {

wxString HelpFile(const wxString& pluginFolder) { return pluginFolder + "/help.html"; }

}  // namespace

// The disk is asked on each call, so a guide added or deleted while the program runs is noticed.
bool PluginManager::IsDocumented(const Plugin* plugin) const {
  return plugin && wxFileName::FileExists(HelpFile(plugin->folderPath_));
}

// Each listed plug-in gets a row, in list order. One without a guide has an empty path, so the
// result counts plug-ins, not guides.
std::size_t PluginManager::ListPluginDocument(wxVector<PluginDocInfo>& rows) const {
  rows.clear();
  for (const Plugin* plugin : plugins_) {
    const wxString help = HelpFile(plugin->folderPath_);
    rows.push_back(PluginDocInfo{plugin->name_, wxFileName::FileExists(help) ? help : wxString()});
  }
  return rows.size();
}

bool PluginManager::ShowPluginDocument(const Plugin* plugin, wxWindow* parent) const {
  (void)parent;  // the document opens in its own program
  // This also turns away a null plug-in, which the next line would dereference.
  if (!IsDocumented(plugin)) return false;
  const wxString help = HelpFile(plugin->folderPath_);
  return Succeeded(Utils::Execute(nullptr, help.wc_str(), nullptr, nullptr, ACTION::FILE, 0));
}

}  // namespace Helvar
