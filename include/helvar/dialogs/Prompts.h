#pragma once
// The small questions the dialogs and the host services ask: a name, what
// to do with a file that exists, and the progress of a long file operation.
// The default shows real widgets; tests put their own answers in place.
#include <cstdint>
#include <memory>

#include <wx/string.h>

#include "helvar/helvar_export.h"

class wxWindow;

namespace Helvar {

namespace CONFLICT {
enum ANSWER : std::int32_t { REPLACE = 0, SKIP = 1, CANCEL = 2 };
}

// A running progress window; it goes when destroyed.
class ProgressPrompt {
 public:
  virtual ~ProgressPrompt() = default;
  // `done` of `total` bytes; false once the user asked to cancel.
  virtual bool Update(std::uint64_t done, std::uint64_t total, const wxString& message) = 0;
};

class DialogPrompts {
 public:
  // The name dialog: "Please input file or folder name:" under `caption`,
  // starting with `name`. Returns the id of the button that ended it (5100
  // OK); `name` holds the entered text whatever ended it.
  virtual int AskName(wxWindow* parent, const wxString& caption, wxString& name) = 0;
  // `path` exists where an operation wants to put a file.
  virtual CONFLICT::ANSWER AskConflict(wxWindow* parent, const wxString& path) = 0;
  // A progress window over `parent` with the program's windows disabled.
  virtual std::unique_ptr<ProgressPrompt> StartProgress(wxWindow* parent, const wxString& title) = 0;

 protected:
  ~DialogPrompts() = default;
};

// The prompts in use (the real widgets unless replaced); never null.
HELVAR_EXPORT DialogPrompts& CurrentDialogPrompts();
// Null puts the real widgets back. The caller keeps `prompts` alive while
// they are in place.
HELVAR_EXPORT void SetDialogPrompts(DialogPrompts* prompts);

}  // namespace Helvar
