#pragma once
// Prompts answered from a script, for any test binary: the name to type, the
// answer to each conflict, the progress update at which the user cancels,
// and the answers of the file, folder and text choosers, each question kept
// for the test to look at. In place while it lives.
#include <deque>
#include <string>
#include <vector>

#include "helvar/dialogs/Prompts.h"

namespace Helvar {

class ScriptedPrompts final : public DialogPrompts {
 public:
  ScriptedPrompts() { SetDialogPrompts(this); }
  ~ScriptedPrompts() { SetDialogPrompts(nullptr); }

  int nameAnswer = 5100;
  wxString typedName;
  std::deque<CONFLICT::ANSWER> conflictAnswers;
  std::vector<std::string> conflicts;  // the paths asked about
  int cancelAtUpdate = -1;             // the update (counted from 0) that cancels
  int updates = 0;
  int progressWindows = 0;

  // One chooser's ending: the button and, on OK, what was chosen or typed.
  struct Answer {
    int button = 5101;
    wxString value;
  };
  enum class Chooser { File, Folder, Text };
  // One question asked by a chooser, with the value it started from.
  struct Question {
    Chooser chooser;
    wxWindow* parent;
    FileQuestion file;  // File only
    TextQuestion text;  // Text only; a folder's message is text.prompt
    wxString start;
  };
  // Taken in order by every chooser; when none is left the user cancels.
  std::deque<Answer> answers;
  std::vector<Question> questions;

  static Answer Ok(const wxString& value) { return {5100, value}; }
  static Answer Cancel() { return {}; }

  int AskName(wxWindow*, const wxString&, wxString& name) override {
    name = typedName;
    return nameAnswer;
  }
  CONFLICT::ANSWER AskConflict(wxWindow*, const wxString& path) override {
    conflicts.push_back(path.ToStdString(wxConvUTF8));
    if (conflictAnswers.empty()) return CONFLICT::CANCEL;
    const CONFLICT::ANSWER answer = conflictAnswers.front();
    conflictAnswers.pop_front();
    return answer;
  }
  std::unique_ptr<ProgressPrompt> StartProgress(wxWindow*, const wxString&) override {
    ++progressWindows;
    return std::make_unique<Progress>(*this);
  }
  int AskFile(wxWindow* parent, const FileQuestion& question, wxString& path) override {
    questions.push_back({Chooser::File, parent, question, {}, path});
    return Reply(path);
  }
  int AskFolder(wxWindow* parent, const wxString& message, wxString& path) override {
    questions.push_back({Chooser::Folder, parent, {}, {message, {}, false}, path});
    return Reply(path);
  }
  int AskText(wxWindow* parent, const TextQuestion& question, wxString& text) override {
    questions.push_back({Chooser::Text, parent, {}, question, text});
    return Reply(text);
  }

 private:
  struct Progress final : ProgressPrompt {
    explicit Progress(ScriptedPrompts& owner) : owner(owner) {}
    bool Update(std::uint64_t, std::uint64_t, const wxString&) override {
      return owner.updates++ != owner.cancelAtUpdate;
    }
    ScriptedPrompts& owner;
  };

  int Reply(wxString& value) {
    if (answers.empty()) return 5101;
    const Answer answer = answers.front();
    answers.pop_front();
    if (answer.button == 5100) value = answer.value;
    return answer.button;
  }
};

}  // namespace Helvar
