/*
 * Applies the changes waiting on disk to the plug-in folder, before any module is loaded from it.
 * What is pending is read from folder names and files alone, so nothing is remembered between
 * calls. The passes run in a fixed order: sibling swaps, shipped configurations, removals, staged
 * installations. Each checks a folder's name before it moves or deletes anything, and a folder
 * that fails does not stop the rest.
 */
#include "PluginFolderUpdate.h"

#include <wx/filename.h>

#include "PluginFolders.h"
#include "PluginLog.h"
#include "PluginModuleFile.h"
#include "helvar/Utils.h"

namespace Helvar::plugins {

namespace {

const wxString kSwap = ".swap";

bool HoldsModule(const wxString& folder) { return wxFileName::FileExists(ModuleFileIn(folder)); }

// A folder name computed from another must stay one plain component inside
// the plug-in folder; anything else is left alone.
bool Acceptable(const wxString& name, const wxString& from) {
  if (IsSafeFolderName(name)) return true;
  PluginLog(LOG::WARNING, L"Skipped plug-in folder '%s': not a plug-in name.", from.wc_str());
  return false;
}

// "<name>.swap" beside "<name>" replaces it when "<name>" holds no module.
void ApplySiblingSwaps(const wxString& plugins, const wxArrayString& folders) {
  for (const wxString& folder : folders) {
    // The length test keeps out the staging folder ".swap" itself: its 5 characters are not more
    // than the suffix's 5. "Foo.SWAP" has 8 and goes on as 8 - 5 = 3 characters, "Foo".
    if (folder.length() <= kSwap.length() || !folder.Lower().EndsWith(kSwap)) continue;
    const wxString name = folder.substr(0, folder.length() - kSwap.length());
    if (!Acceptable(name, folder)) continue;
    const wxString staged = plugins + "/" + folder;
    const wxString target = plugins + "/" + name;
    // A swap that brings no module, or whose target already has one, is thrown away, so this pass
    // does not replace an installed module.
    if (!HoldsModule(staged) || HoldsModule(target)) {
      Utils::RemoveDir(staged);
      continue;
    }
    if (wxFileName::Exists(target, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW) && !Utils::RemoveDir(target)) {
      Utils::RemoveDir(staged);
      continue;
    }
    Utils::MoveDir(staged, target);
  }
}

// A package's "config.xml" becomes the plug-in's configuration.
void MoveShippedConfigs(const wxString& plugins, const wxString& configs, const wxArrayString& folders) {
  if (configs.empty()) return;
  for (const wxString& folder : folders) {
    const wxString shipped = plugins + "/" + folder + "/config.xml";
    // The file is looked for first, so a warning about the name appears only for folders that ship
    // a configuration.
    if (!wxFileName::FileExists(shipped) || !Acceptable(folder, folder)) continue;
    const wxString target = configs + "/" + folder;
    // An existing configuration is overwritten. The rename also takes the file out of the plug-in
    // folder, so the next start does not overwrite the user's later settings again.
    if (!wxFileName::Mkdir(target, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) ||
        !wxRenameFile(shipped, target + "/config.xml", true)) {
      PluginLog(LOG::WARNING, L"Cannot move %s to %s.", shipped.wc_str(), target.wc_str());
      continue;
    }
    PluginLog(LOG::INFORMATION, L"Configuration of %s replaced by the one its package shipped.", folder.wc_str());
  }
}

void RemoveMarkedFolders(const wxString& plugins, const wxArrayString& folders) {
  for (const wxString& folder : folders) {
    const wxString path = plugins + "/" + folder;
    if (wxFileName::FileExists(path + "/MODULE_DELETED") && Acceptable(folder, folder)) Utils::RemoveDir(path);
  }
}

void InstallStaged(const wxString& plugins) {
  const wxString swap = plugins + "/" + kSwap;
  if (!wxFileName::DirExists(swap)) return;
  for (const wxString& name : SortedSubfolders(swap)) {
    if (!Acceptable(name, name)) continue;
    const wxString staged = swap + "/" + name;
    const wxString target = plugins + "/" + name;
    PluginLog(LOG::VERBOSE, L"Installing %s", staged.wc_str());
    bool ok = true;
    // The old folder must be gone before the move. If it cannot be removed, the staged one stays
    // under ".swap" and is tried again at the next start.
    if (wxFileName::Exists(target, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW) && !Utils::RemoveDir(target)) {
      PluginLog(LOG::WARNING, L"Cannot remove existing plug-in.");
      ok = false;
    }
    if (!ok || !Utils::MoveDir(staged, target))
      PluginLog(LOG::ERROR, L"Failed to install pending plug-in %s", name.wc_str());
  }
}

}  // namespace

void UpdatePluginFolder(const wxString& plugins, const wxString& configs) {
  PluginLog(LOG::DEBUG, L"Updating plug-in folder...");
  if (wxFileName::DirExists(plugins)) {
    ApplySiblingSwaps(plugins, SortedSubfolders(plugins));
    // The listing is taken again: the swaps renamed folders.
    const wxArrayString folders = SortedSubfolders(plugins);
    MoveShippedConfigs(plugins, configs, folders);
    // Removals come before the staged installations, so a new package staged under the name of a
    // marked folder is not deleted with it.
    RemoveMarkedFolders(plugins, folders);
  }
  InstallStaged(plugins);
}

}  // namespace Helvar::plugins
