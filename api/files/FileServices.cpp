// Moving, copying and trashing files with a progress window and a prompt
// per conflict.
#include <wx/intl.h>

#include "helvar/api/HostServices.h"
#include "helvar/dialogs/Prompts.h"
#include "files/FilePaths.h"
#include "platform/fileops/FileOperations.h"
#include "platform/fileops/FileProperties.h"

namespace Helvar {

namespace {

namespace platform = hlv::platform;

enum class Operation { kMove, kCopy };

HLVRESULT StatusOf(platform::FileOpResult result) {
  switch (result) {
    case platform::FileOpResult::kDone: return S_OK;
    case platform::FileOpResult::kCancelled: return E_ABORT;
    case platform::FileOpResult::kFailed: break;
  }
  return E_FAIL;
}

HLVRESULT Transfer(Operation operation, UI::Window* owner, const wxArrayString& paths, const wxString& folder) {
  if (paths.empty() || folder.empty()) return E_INVALIDARG;
  if (!IsFolder(folder)) return E_FAIL;
  const wxString destination = WithoutTrailingSeparator(folder);
  // A path already in the destination stays where it is.
  std::vector<std::string> sources;
  for (const wxString& path : paths)
    if (FolderOf(path) != destination) sources.push_back(ToUtf8(path));
  if (sources.empty()) return S_OK;
  // A folder copied into itself would nest copies until paths grow too
  // long, and leave them: refused before anything is written.
  for (const std::string& source : sources)
    if (platform::LiesWithin(ToUtf8(destination), source)) return E_FAIL;

  wxWindow* parent = PromptParent(owner);
  DialogPrompts& prompts = CurrentDialogPrompts();
  std::unique_ptr<ProgressPrompt> progress =
      prompts.StartProgress(parent, operation == Operation::kMove ? _("Moving files") : _("Copying files"));
  wxString current;
  bool cancelled = false;
  platform::FileOpCallbacks callbacks;
  callbacks.conflict = [&](const std::string& target) {
    switch (prompts.AskConflict(parent, wxString::FromUTF8(target.c_str()))) {
      case CONFLICT::REPLACE: return platform::Conflict::kReplace;
      case CONFLICT::SKIP: return platform::Conflict::kSkip;
      case CONFLICT::CANCEL: break;
    }
    return platform::Conflict::kCancel;
  };
  // A cancel may come while an entry finishes anyway; the next one does not
  // start.
  callbacks.progress = [&](std::uint64_t done, std::uint64_t total) {
    cancelled = cancelled || !progress->Update(done, total, current);
    return !cancelled;
  };
  const std::uint64_t total = platform::TotalBytes(sources);
  std::uint64_t done = 0;
  for (const std::string& source : sources) {
    current = wxString::FromUTF8(source.c_str());
    if (cancelled || !callbacks.progress(done, total)) return E_ABORT;
    const std::string target = ToUtf8(destination) + "/" + ToUtf8(NameOf(current));
    const platform::FileOpResult result = operation == Operation::kMove
                                              ? platform::MovePath(source, target, callbacks, done, total)
                                              : platform::CopyPath(source, target, callbacks, done, total);
    if (result != platform::FileOpResult::kDone) return StatusOf(result);
  }
  return cancelled ? E_ABORT : S_OK;
}

}  // namespace

HLVRESULT PrivateMoveFiles(UI::Window* owner, const wxArrayString& paths, const wxString& folder) {
  return Transfer(Operation::kMove, owner, paths, folder);
}

HLVRESULT PrivateCopyFiles(UI::Window* owner, const wxArrayString& paths, const wxString& folder) {
  return Transfer(Operation::kCopy, owner, paths, folder);
}

HLVRESULT PrivateDeleteFiles(UI::Window*, const wxArrayString& paths) {
  if (paths.empty()) return E_INVALIDARG;
  // Everything goes to the trash, from where the user can bring it back;
  // what cannot go there stays.
  for (const wxString& path : paths)
    if (!hlv::platform::TrashPath(ToUtf8(path))) return E_FAIL;
  return S_OK;
}

bool PrivateFilePropertiesDialog(UI::Window*, const wxString& path) {
  return hlv::platform::ShowFileProperties(ToUtf8(path));
}

}  // namespace Helvar
