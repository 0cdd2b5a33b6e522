#include "helvar/ui/ModalLoops.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/window/NativeDialog.h"

namespace Helvar {
namespace UI {

namespace {

// A running loop: its owner (the dialog, or the Run that registered it),
// how to end it, and whether it was asked to.
struct Running {
  const void* owner;
  std::function<void()> end;
  bool ended;
};

// Innermost last. The toolkit hooks a file chooser twice (its own run and
// the dialog's beneath it), so an owner may stand here twice.
std::vector<Running> running;
bool ending = false;
std::function<void()> then;

void EndDialog(wxDialog& dialog) {
  if (dialog.IsModal()) {
    dialog.EndModal(wxID_CANCEL);
    return;
  }
  hlv::platform::DismissNativeDialog(dialog);
}

bool BackInMainLoop() {
  return !wxTheApp || !wxTheApp->GetMainLoop() || wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop();
}

void PostCheck();

// Runs the waiting step once every loop has unwound. A loop of the toolkit
// that nobody registered (a yield, say) is waited out by asking again.
void Check() {
  if (!then || !running.empty()) return;
  if (!BackInMainLoop()) {
    PostCheck();
    return;
  }
  std::function<void()> step = std::move(then);
  then = nullptr;
  step();
}

void PostCheck() {
  if (wxTheApp) wxTheApp->CallAfter(&Check);
}

// The toolkit ends only the loop that is the active one: an outer dialog
// asked to end while an inner loop runs would only hide, its loop left
// running for ever. So the innermost is ended alone, and the next one once
// it has unwound.
void EndInnermost() {
  if (running.empty() || running.back().ended) return;
  const void* owner = running.back().owner;
  const std::function<void()> end = running.back().end;
  for (Running& r : running)
    if (r.owner == owner) r.ended = true;
  end();
}

void Add(const void* owner, std::function<void()> end) { running.push_back(Running{owner, std::move(end), false}); }

void Remove(const void* owner) {
  const auto last = std::find_if(running.rbegin(), running.rend(), [owner](const Running& r) { return r.owner == owner; });
  if (last != running.rend()) running.erase(std::next(last).base());
  if (!ending) return;
  EndInnermost();
  if (then && running.empty()) PostCheck();
}

class DialogHook final : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    if (ending) return wxID_CANCEL;
    Add(dialog, [dialog] { EndDialog(*dialog); });
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override { Remove(dialog); }
};

DialogHook* hook = nullptr;

}  // namespace

ModalLoops::Run::Run(std::function<void()> end) { Add(this, std::move(end)); }

ModalLoops::Run::~Run() { Remove(this); }

void ModalLoops::Watch() {
  if (hook) return;
  hook = new DialogHook;
  hook->Register();
}

void ModalLoops::StopWatching() {
  delete hook;
  hook = nullptr;
}

bool ModalLoops::Ending() { return ending; }

void ModalLoops::EndAllThen(std::function<void()> step) {
  ending = true;
  if (!then) then = std::move(step);
  EndInnermost();
  if (running.empty() && BackInMainLoop()) {
    Check();
    return;
  }
  if (running.empty()) PostCheck();
}

}  // namespace UI
}  // namespace Helvar
