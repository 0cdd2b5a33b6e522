#pragma once
// Paths as the file services see them: "/" separates, and names compare
// exactly (a name that differs in case is another file).
#include <string>

#include <wx/string.h>

class wxWindow;

namespace Helvar {

namespace UI {
class Window;
}

std::string ToUtf8(const wxString& path);
wxString WithoutTrailingSeparator(const wxString& path);
// The part before the last "/" (empty for a bare name).
wxString FolderOf(const wxString& path);
// The part after the last "/".
wxString NameOf(const wxString& path);
// `folder` + "/" + `name`, with one separator.
wxString Join(const wxString& folder, const wxString& name);
bool IsFolder(const wxString& path);
// A name that stays inside its folder: not empty, no "/", not "." or "..".
bool IsPlainName(const wxString& name);
// The window prompts open over: the owner's, else the launcher's.
wxWindow* PromptParent(UI::Window* owner);

}  // namespace Helvar
