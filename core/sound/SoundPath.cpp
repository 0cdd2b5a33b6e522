/*
 * Turns a stored path into a full one: "Sounds\a.wav" under "/opt/x" becomes
 * "/opt/x/Sounds/a.wav".
 */
#include "SoundPath.h"

namespace Helvar {

wxString ResolveSoundPath(const wxString& programFolder, const wxString& path) {
  if (path.StartsWith(L"/")) return path;
  wxString relative = path;
  relative.Replace(L"\\", L"/");
  return programFolder + L"/" + relative;
}

}  // namespace Helvar
