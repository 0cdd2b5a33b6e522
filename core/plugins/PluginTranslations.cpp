/*
 * Serves plug-in message catalogs to wxWidgets out of the plug-ins' own folders: both lookups
 * first turn the domain into a folder path and treat an empty result as no translations.
 */
#include "PluginTranslations.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include "PluginFolders.h"

namespace Helvar::plugins {

wxString PluginTranslationsLoader::LocalesFolder(const wxString& domain) const {
  // A domain names one plug-in folder, never a path.
  return IsSafeFolderName(domain) ? base_ + domain + "/Locales" : wxString();
}

wxMsgCatalog* PluginTranslationsLoader::LoadCatalog(const wxString& domain, const wxString& language) {
  const wxString folder = LocalesFolder(domain);
  // The language becomes part of the file name, so it must pass the same check as the domain.
  if (folder.empty() || !IsSafeFolderName(language)) return nullptr;
  const wxString file = folder + "/" + language + ".mo";
  return wxFileName::FileExists(file) ? wxMsgCatalog::CreateFromFile(file, domain) : nullptr;
}

wxArrayString PluginTranslationsLoader::GetAvailableTranslations(const wxString& domain) const {
  wxArrayString languages;
  const wxString folder = LocalesFolder(domain);
  wxDir dir;
  // Asking Exists first avoids the error that wxDir logs when it opens a missing folder.
  if (folder.empty() || !wxDir::Exists(folder) || !dir.Open(folder)) return languages;
  wxString file;
  for (bool more = dir.GetFirst(&file, "*.mo", wxDIR_FILES); more; more = dir.GetNext(&file))
    languages.push_back(wxFileName(file).GetName());
  return languages;
}

}  // namespace Helvar::plugins
