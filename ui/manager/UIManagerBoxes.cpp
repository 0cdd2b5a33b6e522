// The start-up overlays and message boxes. Boxes come from the current
// theme; a yes/no question falls back to the toolkit's own dialog, so that
// a question is always answered.
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "UIManagerLog.h"
#include "helvar/ModalClaim.h"
#include "helvar/ui/ShellSteps.h"
#include "helvar/ui/UIManager.h"
#include "helvar/ui/Window.h"

namespace Helvar {

namespace {

enum OVERLAY : std::int32_t { SPLASH = 1, WARNING = 2, INFORMING = 3 };

bool ShowOverlay(std::int32_t kind) {
  UI::ShellSteps* shell = UIManagerShell();
  return shell && shell->ShowOverlay(kind);
}

bool IsYesNo(std::int32_t style) { return (style & (wxYES | wxNO)) == (wxYES | wxNO); }

// The toolkit's dialog over the parent's layered window with every other
// window disabled. It names the modal window of the process unless another
// already does.
int AskWithToolkitDialog(UI::Window* parent, const wchar_t* text, const wchar_t* caption, std::int32_t style) {
  wxWindow* owner = parent && parent->GetImplWindow() ? parent->GetHandle() : nullptr;
  wxMessageDialog dialog(owner, text ? text : L"", caption ? caption : L"", style);
  ModalClaim claim(&dialog);
  wxWindowDisabler disabler(&dialog);
  return dialog.ShowModal();
}

}  // namespace

bool UIManager::ShowSplash() {
  if (!overlayCreated_ || !ShowOverlay(SPLASH)) return false;
  UI::ShellSteps* shell = UIManagerShell();
  if (UI::Window* box = shell->CreateMessageBox(L"Message", _("ZAQ Utils Starts Successfully.").wc_str(), 0x8000)) {
    box->Show(true);
    box->Release();
  }
  return true;
}

bool UIManager::ShowWarning() { return overlayCreated_ && ShowOverlay(WARNING); }

bool UIManager::ShowInforming() { return overlayCreated_ && ShowOverlay(INFORMING); }

HLVRESULT UIManager::ShowMessageBox(UI::Window* parent, const wchar_t* text, const wchar_t* caption,
                                    std::int32_t style) {
  HLVRESULT answer = E_FAIL;
  UI::ShellSteps* shell = UIManagerShell();
  if (UI::Window* box = shell ? shell->CreateMessageBox(caption, text, style) : nullptr) {
    answer = IsYesNo(style) ? box->ShowModal() : box->Show(true);
    box->Release();
  }
  if (IsYesNo(style) && answer == E_FAIL) return AskWithToolkitDialog(parent, text, caption, style);
  return answer;
}

}  // namespace Helvar
