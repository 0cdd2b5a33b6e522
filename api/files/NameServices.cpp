// Creating and renaming a file or folder under a name the user types.
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/intl.h>

#include "files/FilePaths.h"
#include "helvar/api/HostServices.h"
#include "helvar/dialogs/Prompts.h"
#include "platform/fileops/FileOperations.h"

namespace Helvar {

namespace {

constexpr int kOk = 5100;

// The typed name, or empty when the dialog was cancelled or the name would
// leave the folder.
wxString AskName(UI::Window* owner, const wxString& caption, wxString& name) {
  const int answer = CurrentDialogPrompts().AskName(PromptParent(owner), caption, name);
  return answer == kOk && IsPlainName(name) ? name : wxString();
}

}  // namespace

bool PrivateCreateFileDialog(UI::Window* owner, const wxString& folder, wxString& name) {
  const wxString entered = AskName(owner, _("Create File"), name);
  if (entered.empty()) return false;
  const wxString path = Join(folder, entered);
  if (entered.find('.') != wxString::npos) {
    wxFile file;
    return file.Create(path, false, wxS_DEFAULT);
  }
  return wxMkdir(path, wxS_DIR_DEFAULT);
}

bool PrivateRenameFileDialog(UI::Window* owner, const wxString& path, const wxString& folder, wxString& name) {
  const wxString entered = AskName(owner, _("Rename File"), name);
  if (entered.empty()) return false;
  // Only a file of that folder is renamed, and only inside it.
  if (FolderOf(path) != WithoutTrailingSeparator(folder)) return false;
  const wxString renamed = Join(folder, entered);
  if (renamed == path) return true;
  return hlv::platform::RenamePath(ToUtf8(path), ToUtf8(renamed));
}

}  // namespace Helvar
