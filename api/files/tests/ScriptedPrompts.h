#pragma once
// Prompts answered from a script: the name to type, the answer to each
// conflict, and the progress update at which the user cancels.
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

 private:
  struct Progress final : ProgressPrompt {
    explicit Progress(ScriptedPrompts& owner) : owner(owner) {}
    bool Update(std::uint64_t, std::uint64_t, const wxString&) override {
      return owner.updates++ != owner.cancelAtUpdate;
    }
    ScriptedPrompts& owner;
  };
};

}  // namespace Helvar
