// Installation of ".HLV" plug-in packages: unpacked into a temporary folder
// under "Plugins/.temp", then moved in place at once or staged under
// "Plugins/.swap" for the next start when a loaded plug-in is replaced.
#include <chrono>
#include <cstdint>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "PackageExtractor.h"
#include "PluginFolders.h"
#include "PluginLog.h"
#include "PluginModuleFile.h"
#include "PluginPrompts.h"
#include "helvar/PluginManager.h"
#include "helvar/Utils.h"

namespace Helvar {

using plugins::PluginLog;

namespace {

bool Exists(const wxString& path) { return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW); }

// "<plugins>/.temp/%08X" from the current tick, created; empty on failure.
wxString CreateUnpackFolder(const wxString& plugins) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::uint32_t tick =
      static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  if (tick == 0) return wxString();
  wxString folder;
  for (;;) {
    folder = plugins + "/.temp/" + wxString::Format("%08X", tick);
    if (!Exists(folder)) break;
    if (++tick == 0) return wxString();
  }
  return wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL) ? folder : wxString();
}

// Removes the unpack folder, and ".temp" too when nothing else is in it.
void RemoveUnpackFolder(const wxString& folder) {
  Utils::RemoveDir(folder);
  const wxString temp = wxFileName(folder).GetPath();
  wxDir dir(temp);
  if (dir.IsOpened() && !dir.HasFiles() && !dir.HasSubDirs()) {
    dir.Close();
    wxFileName::Rmdir(temp);
  }
}

// The first sub-folder with a module and an installable name.
wxString FindPluginFolder(const wxString& unpacked) {
  for (const wxString& name : plugins::SortedSubfolders(unpacked))
    if (plugins::IsInstallableName(name) && wxFileName::FileExists(plugins::ModuleFileIn(unpacked + "/" + name)))
      return name;
  return wxString();
}

}  // namespace

Plugin* PluginManager::InstallPlugin(wxWindow* parent, const wxString& package) {
  PluginLog(LOG::DEBUG, L"Installing plug-in...");
  PluginLog(LOG::VERBOSE, L"Path = %s", package.wc_str());
  plugins::PluginPrompts& prompts = plugins::CurrentPrompts();
  const wxString title = _("Install Plug-in");
  wxString unpacked;
  const auto fail = [&](const wchar_t* warning) -> Plugin* {
    if (!unpacked.empty()) RemoveUnpackFolder(unpacked);
    if (warning) PluginLog(LOG::WARNING, L"%s", warning);
    PluginLog(LOG::ERROR, L"Failed to install plug-in.");
    prompts.ShowError(parent, title, _("Failed to install plug-in."));
    return nullptr;
  };

  if (programFolder_.empty()) return fail(nullptr);
  const wxString folder = PluginsFolder();
  unpacked = CreateUnpackFolder(folder);
  if (unpacked.empty()) return fail(L"Cannot create temp folder.");
  if (!plugins::ExtractPackage(package, unpacked)) return fail(L"Cannot extract plug-in package.");
  const wxString name = FindPluginFolder(unpacked);
  if (name.empty()) return fail(L"Cannot find module file in plug-in package.");

  const wxString installed = folder + "/" + name;
  wxString destination = installed;
  bool staged = false;
  if (Exists(installed)) {
    if (!prompts.AskYesNo(parent, _("Replace Plug-in"),
                          wxString::Format(_("Plug-in [%s] already installed, do you want to replace it ?"), name))) {
      RemoveUnpackFolder(unpacked);
      return nullptr;
    }
    // A folder without a module can go now; a module may be loaded, so its
    // folder is replaced at the next start.
    if (wxFileName::FileExists(plugins::ModuleFileIn(installed)) || !Utils::RemoveDir(installed)) {
      staged = true;
      destination = folder + "/.swap/" + name;
      if ((Exists(destination) && !Utils::RemoveDir(destination)) ||
          !wxFileName::Mkdir(folder + "/.swap", 0755, wxPATH_MKDIR_FULL))
        return fail(L"Cannot provide available installation folder.");
    }
  }
  if (!Utils::MoveDir(unpacked + "/" + name, destination)) {
    Utils::RemoveDir(destination);
    return fail(nullptr);
  }
  RemoveUnpackFolder(unpacked);
  unpacked.clear();

  if (staged) {
    prompts.Inform(parent, title, _("Plug-in installed, please restart program to enable it."));
    return nullptr;
  }
  Plugin* plugin = LoadPlugin(destination, name);
  if (!plugin) {
    Utils::RemoveDir(destination);
    return fail(nullptr);
  }
  plugins_.push_back(plugin);
  prompts.Inform(parent, title, _("Plug-in installed successfully."));
  Notify(plugin, PLUGIN_EVENT::INSTALLED);
  return plugin;
}

}  // namespace Helvar
