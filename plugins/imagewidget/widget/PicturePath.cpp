/*
 * Turns a stored picture path into the file to open; a file in the plug-in's folder hides one of
 * the same name in the program folder.
 */
#include "plugins/imagewidget/widget/PicturePath.h"

#include <wx/filefn.h>

#include "helvar/Utils.h"
#include "helvar/api/Hlv1API.h"
#include "plugins/imagewidget/module/PluginModule.h"

namespace ImageWidget {

namespace {

wxString Under(const wxString& folder, const wxString& relative) {
  return folder.EndsWith("/") ? folder + relative : folder + "/" + relative;
}

}  // namespace

wxString ResolvePicturePath(const wxString& path) {
  wxString relative(path);
  relative.Replace("\\", "/");
  // Tested after the separators are changed, so a path stored with a leading "\" also counts as
  // absolute.
  if (relative.StartsWith("/")) return relative;
  if (const wchar_t* folder = Hlv1GetModulePath(&g_module)) {
    if (*folder && wxFileExists(Under(folder, relative))) return Under(folder, relative);
  }
  if (Helvar::Utils* utils = Helvar::Utils::GetInstance()) {
    if (wxFileExists(Under(utils->GetAppPath(), relative))) return Under(utils->GetAppPath(), relative);
  }
  return relative;
}

}  // namespace ImageWidget
