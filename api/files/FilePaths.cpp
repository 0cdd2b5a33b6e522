/*
 * Splits, joins and checks paths as text around "/", and picks the window that prompts open over.
 */
#include "files/FilePaths.h"

#include <wx/filefn.h>

#include "helvar/ui/Window.h"
#include "host/LauncherSeam.h"

namespace Helvar {

std::string ToUtf8(const wxString& path) { return path.ToStdString(wxConvUTF8); }

wxString WithoutTrailingSeparator(const wxString& path) {
  // "/a//" becomes "/a", but "/" stays, as the loop stops at one character.
  wxString trimmed(path);
  while (trimmed.length() > 1 && trimmed.EndsWith("/")) trimmed.RemoveLast();
  return trimmed;
}

wxString FolderOf(const wxString& path) {
  const size_t cut = path.rfind('/');
  if (cut == wxString::npos) return wxString();
  // A cut at 0 is the root itself: "/a" gives "/", not an empty string.
  return cut == 0 ? wxString("/") : path.substr(0, cut);
}

wxString NameOf(const wxString& path) {
  const size_t cut = path.rfind('/');
  return cut == wxString::npos ? path : path.substr(cut + 1);
}

wxString Join(const wxString& folder, const wxString& name) {
  return folder.EndsWith("/") ? folder + name : folder + "/" + name;
}

bool IsFolder(const wxString& path) { return wxDirExists(path); }

// NUL is refused as well, since C file calls would end the path there.
bool IsPlainName(const wxString& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == wxString::npos &&
         name.find(wxUniChar(0)) == wxString::npos;
}

wxWindow* PromptParent(UI::Window* owner) {
  wxWindow* handle = owner && owner->GetImplWindow() ? owner->GetHandle() : nullptr;
  return handle ? handle : CurrentLauncher().Window();
}

}  // namespace Helvar
