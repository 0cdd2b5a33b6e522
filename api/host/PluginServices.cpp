// Plug-in management for the plug-in menu and for plug-ins.
#include "helvar/IConfig.h"
#include "helvar/PluginManager.h"
#include "helvar/api/HostServices.h"
#include "helvar/ui/Window.h"
#include "host/DialogSeam.h"
#include "host/LauncherSeam.h"

namespace Helvar {

namespace {

// Null when there is no owner or it has no implementation window; GetHandle is asked only after
// that check. Each caller decides what null means.
wxWindow* OwnerWindow(UI::Window* owner) { return owner && owner->GetImplWindow() ? owner->GetHandle() : nullptr; }

}  // namespace

HLVRESULT PrivateGetPluginInfo(const Plugin* plugin, PluginInfo& info) {
  PluginManager* manager = PluginManager::GetInstance();
  return manager && manager->GetPluginInfo(plugin, info) ? S_OK : E_FAIL;
}

bool PrivateIsPluginEnabled(const Plugin* plugin) {
  PluginManager* manager = PluginManager::GetInstance();
  return manager && manager->IsEnabled(plugin);
}

// Switches the plug-in first and stores the choice under its UID afterwards. E_FAIL can therefore
// mean "not switched" or "switched but not stored". Without a config object nothing is stored and
// the result is still S_OK.
HLVRESULT PrivateEnablePlugin(Plugin* plugin, bool enable) {
  PluginManager* manager = PluginManager::GetInstance();
  if (!manager || !manager->EnablePlugin(plugin, enable)) return E_FAIL;
  if (IConfig* state = manager->GetConfig()) {
    state->SetBool(CFG::CAT::PLUGIN_STATE, manager->GetPluginUID(plugin), enable);
    // The plug-in runs as asked either way; a choice that could not be
    // stored only fails to survive the next start.
    if (!state->Save()) return E_FAIL;
  }
  return S_OK;
}

HLVRESULT PrivateConfigPlugin(UI::Window* owner, Plugin* plugin) {
  PluginManager* manager = PluginManager::GetInstance();
  // IWindow is the opaque name under which plug-ins receive a toolkit window.
  return manager ? manager->ConfigPlugin(plugin, reinterpret_cast<UI::IWindow*>(owner), 1) : E_FAIL;
}

// The manager looks plug-ins up by binary UID, so the text form is converted first.
Plugin* PrivateFindPlugin(const wxString& id) {
  PluginManager* manager = PluginManager::GetInstance();
  if (!manager) return nullptr;
  UID uid{};
  UidFromString(id.wc_str(), uid);
  return manager->FindPlugin(uid);
}

HLVRESULT PrivateShowPluginInfo(UI::Window* owner, Plugin* plugin) {
  if (!plugin) return E_INVALIDARG;
  wxWindow* parent = OwnerWindow(owner);
  // An owner without a window gives way to the launcher window as parent, which may itself be
  // null. S_OK says that the dialog was run, not what the user did in it.
  CurrentDialogs().ShowPluginInfo(parent ? parent : CurrentLauncher().Window(), plugin);
  return S_OK;
}

HLVRESULT PrivateShowPluginDocument(UI::Window* owner, Plugin* plugin) {
  if (!plugin) return E_INVALIDARG;
  PluginManager* manager = PluginManager::GetInstance();
  if (!manager) return E_FAIL;
  // Unlike the information dialog, this passes a null parent on without falling back to the
  // launcher.
  return manager->ShowPluginDocument(plugin, OwnerWindow(owner)) ? S_OK : E_FAIL;
}

const wxVector<Plugin*>& PrivateGetPluginList() {
  // The function returns a reference, so the empty list must outlive the call; a local one would
  // leave the caller with a dangling reference.
  static const wxVector<Plugin*> kNone;
  PluginManager* manager = PluginManager::GetInstance();
  return manager ? manager->GetPluginList() : kNone;
}

}  // namespace Helvar
