#include "shell/join/LauncherInputSide.h"

#include <wx/app.h>

#include "shell/popups/ProgramPictures.h"
#include "shell/zorder/ZOrderAnchor.h"

namespace Helvar {
namespace UI {

// The widgets live only while the launcher does (Initial to Cleanup), so
// the calls below always find it.

bool LauncherInputSide::Initial() {
  if (!Launcher::GetInstance()) return false;
  widgets_ = std::make_unique<LauncherWidgets>(*this, ProgramFolder());
  // The widgets' windows wait for the event loop's first turn, after the
  // program has answered as ready; a show before that makes them itself.
  if (wxTheApp)
    buildLater_.CallAfter([this] {
      if (widgets_) widgets_->Build();
    });
  else
    widgets_->Build();
  Launcher::SetInput(this);
  return true;
}

void LauncherInputSide::Cleanup() {
  Launcher::SetInput(nullptr);
  widgets_.reset();
}

bool LauncherInputSide::StackingLost() { return ZOrderAnchor::Check(); }

void LauncherInputSide::RepairStacking() { ZOrderAnchor::Restack(); }

void LauncherInputSide::ShowWidgets(const Rect& window, bool touchFriendly) {
  if (widgets_) widgets_->Show(window, touchFriendly);
}

void LauncherInputSide::HideWidgets() {
  if (widgets_) widgets_->Hide();
}

bool LauncherInputSide::IsIdle() { return Launcher::GetInstance()->GetState() == Launcher::IDLE; }

void LauncherInputSide::HideLauncher() { Launcher::GetInstance()->ShowLauncher(false); }

wxWindow& LauncherInputSide::LauncherWindow() { return *Launcher::GetInstance(); }

int LauncherInputSide::GetOrderZ() { return Launcher::GetInstance()->GetOrderZ(); }

void LauncherInputSide::SetAlwaysOnTop(bool on) { Launcher::GetInstance()->SetAlwaysOnTop(on); }

bool LauncherInputSide::IsLocked() { return Launcher::IsLockingMode(); }

void LauncherInputSide::EnterLockMode(bool lock) { Launcher::EnterLockMode(lock); }

void LauncherInputSide::CloseLauncher() { Launcher::GetInstance()->Close(false); }

}  // namespace UI
}  // namespace Helvar
