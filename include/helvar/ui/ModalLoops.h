#pragma once
// The modal loops that run on the UI thread, so that the end of the program
// can end them before it takes anything down: a request to end the main
// loop waits behind the innermost modal loop, and a shutdown that destroys
// a dialog's parent under the dialog frees an object its caller still owns
// (most dialogs live on their callers' stacks).
// The toolkit's dialogs (its own message boxes and file choosers too) are
// heard through its modal hook; a window that runs a loop of its own
// registers the loop for its run. UI thread only.
#include <functional>

#include "helvar/helvar_export.h"

namespace Helvar {
namespace UI {

class HELVAR_EXPORT ModalLoops {
 public:
  // A loop that a window runs itself, from its start to its end; `end`
  // asks it to end without an answer.
  class HELVAR_EXPORT Run {
   public:
    explicit Run(std::function<void()> end);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
  };

  // Hears the toolkit's dialogs from now on, until StopWatching.
  static void Watch();
  static void StopWatching();

  // Whether the program is on its way down: a dialog or loop that would
  // start now returns at once, unanswered.
  static bool Ending();

  // Ends every modal loop that runs, innermost first, and lets each unwind
  // (its dialog leaves its caller's scope); `then` runs once no modal loop
  // runs and the main loop is the active one again: at once when none
  // runs. A second call while the first waits adds nothing.
  static void EndAllThen(std::function<void()> then);
};

}  // namespace UI
}  // namespace Helvar
