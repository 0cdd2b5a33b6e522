// Loading the configured theme, and the user's theme switch, which waits
// until the launcher has hidden so that its windows never change under it.
#include <wx/defs.h>

#include "UIManagerLog.h"
#include "helvar/Core.h"
#include "helvar/CoreSettings.h"
#include "helvar/Identifiers.h"
#include "helvar/ui/ShellSteps.h"
#include "helvar/ui/UIManager.h"

namespace Helvar {

void UIManager::Ready(const UID& themeId) {
  SayUI(LOG::DEBUG, L"Loading UI theme...");
  UI::ShellSteps* shell = UIManagerShell();
  // The load is the last condition, so a missing shell, a missing theme manager and a successful
  // load all end here without another log line.
  if (!shell || !shell->HasThemeManager() || shell->LoadTheme(themeId)) return;
  // A null id has already asked for the default theme, so its failure goes straight to the error
  // instead of trying the same load twice.
  if (!IsNullUid(themeId)) {
    SayUI(LOG::WARNING, L"Cannot load specified theme, try to load default theme.");
    if (shell->LoadTheme(HLV_ID_NULL)) return;
  }
  SayUI(LOG::ERROR, L"Failed to load theme.");
}

bool UIManager::SwitchTheme(const UID& id) {
  UI::ShellSteps* shell = UIManagerShell();
  if (!shell || !shell->LoadTheme(id)) return false;
  Core* core = Core::GetInstance();
  IConfig* config = core ? core->GetConfig() : nullptr;
  // The theme is loaded by now, so without a core or configuration the switch still succeeds and
  // just isn't stored.
  if (config) {
    CoreSettings::Appearance::ThemeID.Write(*config, wxString(UidToString(id)));
    core->SaveConfig();
  }
  return true;
}

HLVRESULT UIManager::ShowThemeBox() {
  UI::ShellSteps* shell = UIManagerShell();
  if (!shell || !shell->LauncherExists()) return E_FAIL;
  int answer = 0;
  UID selected = HLV_ID_NULL;
  if (shell->RunThemeChooser(answer, selected) < 0 || answer != wxID_YES) return E_FAIL;
  if (!shell->IsLauncherShown()) return SwitchTheme(selected) ? S_OK : E_FAIL;
  // While one choice waits, a second is refused and the first id is kept.
  if (themeSwitchPending_) return E_FAIL;
  themeSwitchPending_ = 1;
  pendingThemeId_ = selected;
  // An animating launcher gets no hide request; the switch waits for OnLauncherHidden either way.
  if (!shell->IsLauncherAnimating()) shell->HideLauncher();
  return E_PENDING;
}

void UIManager::OnLauncherHidden() {
  if (themeSwitchPending_) {
    SwitchTheme(pendingThemeId_);
    pendingThemeId_ = HLV_ID_NULL;
  }
  themeSwitchPending_ = 0;
}

}  // namespace Helvar
