#pragma once
// The small questions the dialogs and the host services ask: a name, what
// to do with a file that exists, the progress of a long file operation, a
// file or a folder to choose and a line (or lines) of text to type.
// The default shows real widgets; tests put their own answers in place
// (dialogs/prompts/tests/ScriptedPrompts.h).
#include <cstdint>
#include <memory>

#include <wx/filedlg.h>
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

// An open or save file chooser.
struct FileQuestion {
  wxString message;   // the chooser's title; empty: the toolkit's default prompt
  wxString folder;    // where it starts; empty: the toolkit's choice
  wxString file;      // the name it starts with
  // Translated filters, "Label|pattern;pattern|Label|pattern..."; the real
  // chooser makes the patterns case-insensitive (CaseInsensitiveWildcard).
  // Empty: every file.
  wxString wildcard;
  // wxFD_OPEN or wxFD_SAVE, with wxFD_FILE_MUST_EXIST or wxFD_OVERWRITE_PROMPT.
  int style = wxFD_OPEN;
};

// A text entry box (centred, above other windows, with OK and Cancel).
struct TextQuestion {
  wxString prompt;
  wxString caption;
  bool multiLine = false;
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

  // The choosers below run modally as the process's modal window and return
  // the id of the button that ended them (5100 OK, 5101 Cancel). The answer
  // is written only on OK; otherwise the caller's value stays as it was.
  //
  // A file: `path` gets the chosen full path.
  virtual int AskFile(wxWindow* parent, const FileQuestion& question, wxString& path) = 0;
  // A folder, starting at `path` (empty: the toolkit's choice); `message`
  // empty shows the toolkit's default prompt. `path` gets the chosen folder.
  virtual int AskFolder(wxWindow* parent, const wxString& message, wxString& path) = 0;
  // Text, starting with `text`; `text` gets what was typed, as typed.
  virtual int AskText(wxWindow* parent, const TextQuestion& question, wxString& text) = 0;

 protected:
  ~DialogPrompts() = default;
};

// The prompts in use (the real widgets unless replaced); never null.
HELVAR_EXPORT DialogPrompts& CurrentDialogPrompts();
// Null puts the real widgets back. The caller keeps `prompts` alive while
// they are in place.
HELVAR_EXPORT void SetDialogPrompts(DialogPrompts* prompts);

// `wildcard` ("Label|*.HLV;*.x|...", or a bare pattern list) with every
// letter of its patterns matching either case ("*.[hH][lL][vV]"); labels and
// bracket expressions stay as they are. Apply it after translation: the
// catalog may change the patterns.
HELVAR_EXPORT wxString CaseInsensitiveWildcard(const wxString& wildcard);

}  // namespace Helvar
