// The plug-in manager's life cycle, discovery and the enable road.
#include "helvar/PluginManager.h"

#include <cstdlib>
#include <new>

#include <wx/filename.h>
#include <wx/translation.h>

#include "PluginFolderUpdate.h"
#include "PluginFolders.h"
#include "PluginLog.h"
#include "PluginModuleFile.h"
#include "PluginTranslations.h"
#include "core/datasources/CoreDataSource.h"
#include "helvar/ConfigXML.h"
#include "helvar/Utils.h"

namespace Helvar {

using plugins::Guarded;
using plugins::PluginLog;

namespace CFG::CAT {
const wchar_t* const PLUGIN_STATE = L"State";
}

PluginManager* PluginManager::INSTANCE = nullptr;

namespace {

// The Core Data source's way to a plug-in's module record.
MODULE* LookupPluginModule(const UID& id) {
  // An unknown id needs no check here: FindPlugin gives null, and GetPluginModule answers null for
  // it.
  PluginManager* manager = PluginManager::GetInstance();
  return manager ? manager->GetPluginModule(manager->FindPlugin(id)) : nullptr;
}

void SignalReady(IPlugin* instance) {
  // The result is dropped, so a plug-in that fails or throws here stays enabled.
  Guarded(L"Ready", E_FAIL, [&] { return instance->Ready(); });
}

}  // namespace

bool PluginManager::Initial() { return Initial(Utils::INSTANCE ? Utils::INSTANCE->GetAppPath() : wxString()); }

bool PluginManager::Initial(const wxString& programFolder) {
  PluginLog(LOG::INFORMATION, L"Initializing plug-in manager...");
  // A second call succeeds but keeps the first manager, even when it names another program folder.
  if (INSTANCE) {
    PluginLog(LOG::WARNING, L"Plug-in manager already initialized.");
    return true;
  }
  INSTANCE = new (std::nothrow) PluginManager(programFolder);
  if (!INSTANCE) {
    PluginLog(LOG::ERROR, L"Plug-in manager not initialized.");
    return false;
  }
  datasources::CoreDataSource::SetPluginModuleLookup(&LookupPluginModule);
  PluginLog(LOG::INFORMATION, L"Plug-in manager initialized.");
  return true;
}

bool PluginManager::Cleanup() {
  PluginLog(LOG::INFORMATION, L"Cleaning up plug-in manager...");
  // The lookup is withdrawn before the manager is deleted, because INSTANCE still points at it
  // while its destructor runs.
  datasources::CoreDataSource::SetPluginModuleLookup(nullptr);
  delete INSTANCE;
  INSTANCE = nullptr;
  return true;
}

void PluginManager::UpdatePluginFolder(const wxString& pluginsFolder) {
  const wxString program = Utils::INSTANCE ? Utils::INSTANCE->GetAppPath() : wxString();
  plugins::UpdatePluginFolder(pluginsFolder, program.empty() ? wxString() : program + "/Configs");
}

// ConfigsFolder() reads programFolder_, so that member must be initialised before config_. The
// allocation may fail and leave config_ null, which Config() checks for.
PluginManager::PluginManager(const wxString& programFolder)
    : programFolder_(programFolder),
      config_(new (std::nothrow) ConfigXML("plugin.xml", programFolder.empty() ? wxString() : ConfigsFolder())) {}

PluginManager::~PluginManager() {
  DestroyRecords();
  ReleaseListeners();
  delete config_;
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"PluginManager", L"PluginManager");
}

wxString PluginManager::PluginsFolder() const { return programFolder_ + "/Plugins"; }

wxString PluginManager::ConfigsFolder() const { return programFolder_ + "/Configs"; }

void PluginManager::Startup() {
  PluginLog(LOG::DEBUG, L"Loading plug-in DLLs...");
  // Only a manager in the CREATED state starts; Shutdown() brings it back there, so it can be
  // started again afterwards.
  if (state_ != CREATED) {
    PluginLog(LOG::WARNING, L"Plug-in manager already started.");
    return;
  }
  const wxString folder = PluginsFolder();
  // This must come before the first LoadPlugin() below, since it moves and deletes the folders
  // that modules are loaded from.
  if (!programFolder_.empty()) plugins::UpdatePluginFolder(folder, ConfigsFolder());
  if (programFolder_.empty() || !wxFileName::DirExists(folder)) {
    PluginLog(LOG::WARNING, L"Missing plug-in folder.");
    // A missing folder still counts as started, so that Ready() can go on to READY.
    state_ = STARTED;
    return;
  }
  // The core's own catalogs are loaded already; from here on catalogs come
  // from the plug-in folders.
  if (wxTranslations* translations = wxTranslations::Get())
    translations->SetLoader(new plugins::PluginTranslationsLoader(folder + "/"));
  for (const wxString& name : plugins::SortedSubfolders(folder)) {
    const wxString pluginFolder = folder + "/" + name;
    // The listing includes hidden folders such as ".swap" and ".temp". Whatever has no module
    // directly inside is passed over here without being logged as a failed plug-in.
    if (!wxFileName::FileExists(plugins::ModuleFileIn(pluginFolder))) continue;
    if (Plugin* plugin = LoadPlugin(pluginFolder, name)) plugins_.push_back(plugin);
  }
  state_ = STARTED;
}

// Loads the module just long enough to copy its information record, then unloads it. The new
// record is not in plugins_ yet: the caller adds it, as Startup() and InstallPlugin() do. Null
// means the plug-in was refused and the reason logged.
Plugin* PluginManager::LoadPlugin(const wxString& folderPath, const wxString& folderName) const {
  const wxString modulePath = "Plugins/" + folderName + "/" + plugins::ModuleFileName();
  PluginLog(LOG::VERBOSE, L"Loading %s", modulePath.wc_str());
  void* library = plugins::LoadModuleFile(plugins::ModuleFileIn(folderPath));
  // A set refusal marks failure. The branches below only choose its text, so that they all pass
  // the one unload and the one report at the end.
  const wchar_t* refusal = nullptr;
  Plugin* plugin = nullptr;
  if (!library) {
    refusal = L"Invalid DLL file, skipped.";
  } else if (const auto getInfo = plugins::FindExport<DllGetInfoFunction>(library, "DllGetInfo"); !getInfo) {
    refusal = L"DllGetInfo entry not found, skipped.";
  } else if (const PLUGIN_INFO* info = Guarded(L"DllGetInfo", static_cast<const PLUGIN_INFO*>(nullptr), getInfo);
             !info) {
    refusal = L"Cannot get plug-in information, skipped.";
  } else {
    bool compatible = true;
    // Only a plug-in that sets this flag has its SDK version checked; one without it is accepted
    // as compatible.
    if (info->flags & PLUGIN_FLAG_CHECK_SDK) {
      PluginLog(LOG::DEBUG, L"Checking plug-in compatibility...");
      PluginLog(LOG::VERBOSE, L"%s Version = %d.%d.%d.%d", L"SDK", info->sdk.major, info->sdk.minor, info->sdk.build,
                info->sdk.revision);
      PluginLog(LOG::VERBOSE, L"%s Version = %d.%d.%d.%d", L"MIN", PLUGIN_MIN_SDK.major, PLUGIN_MIN_SDK.minor,
                PLUGIN_MIN_SDK.build, PLUGIN_MIN_SDK.revision);
      compatible = IsPluginCompatible(*info);
    }
    if (!compatible) {
      refusal = L"The HlvSDK not compatible with current Helvar, skipped.";
    } else {
      // The record's texts are copied while the module is still loaded.
      const wxString configPath = programFolder_.empty() ? folderName : ConfigsFolder() + "/" + folderName;
      plugin = new (std::nothrow) Plugin(*info, folderPath, modulePath, configPath);
      if (!plugin) {
        PluginLog(LOG::ERROR, L"Out of memory while loading plug-in.");
        std::exit(-1);
      }
    }
  }
  // Read only for its record: nothing of the module runs until it is
  // initialised.
  plugins::UnloadModuleFile(library);
  // The refusal texts are literals of the core, so they can still be read after the module is
  // unloaded.
  if (refusal) {
    PluginLog(LOG::WARNING, L"%s", refusal);
    PluginLog(LOG::ERROR, L"Failed to load plug-in %s.", folderName.wc_str());
    return nullptr;
  }
  if (wxTranslations* translations = wxTranslations::Get()) translations->AddCatalog(folderName);
  return plugin;
}

// Brings the running plug-ins in line with the saved states, or with false stops them all. It only
// reads those states, so stopping everything here does not mark the plug-ins as disabled for
// later.
void PluginManager::Config(bool enable) {
  PluginLog(LOG::DEBUG, L"Configuring plug-in manager...");
  if (!enable) {
    for (Plugin* plugin : plugins_)
      if (plugin->instance_) Stop(plugin);
    return;
  }
  if (!config_) return;
  // Every enabled plug-in registers its classes before the first one starts.
  wxVector<Plugin*> starting;
  for (Plugin* plugin : plugins_) {
    // A plug-in that is already running and stays enabled matches neither branch, so it is not
    // started or announced twice.
    if (!config_->GetBool(CFG::CAT::PLUGIN_STATE, GetPluginUID(plugin), true)) {
      if (plugin->instance_) Stop(plugin);
    } else if (!plugin->instance_ && plugin->Initialize()) {
      starting.push_back(plugin);
    }
  }
  for (Plugin* plugin : starting) {
    if (!plugin->Start()) {
      // Undoes the Initialize() of the first loop. The failed plug-in gets no ready signal and
      // listeners hear nothing of it.
      plugin->Release();
      continue;
    }
    // Before the manager is READY the signal is left to Ready(), which reaches all running
    // plug-ins; sending it here as well would deliver it twice.
    if (state_ == READY) SignalReady(plugin->instance_);
    Notify(plugin, PLUGIN_EVENT::ENABLED);
  }
}

bool PluginManager::Ready() {
  PluginLog(LOG::DEBUG, L"Sending ready signal to plug-ins...");
  // The signal goes out once per start. A further call returns true without repeating it, and a
  // call before Startup() returns false.
  if (state_ == STARTED) {
    for (Plugin* plugin : plugins_)
      if (plugin->instance_) SignalReady(plugin->instance_);
    state_ = READY;
  }
  return state_ == READY;
}

void PluginManager::Shutdown() {
  PluginLog(LOG::DEBUG, L"Shutting down plug-ins...");
  ReleaseListeners();
  DestroyRecords();
  state_ = CREATED;
}

void PluginManager::DestroyRecords() {
  // Records are deleted without Notify(), so listeners get no DISABLED event for plug-ins still
  // running here.
  for (Plugin* plugin : plugins_) delete plugin;
  plugins_.clear();
}

void PluginManager::ReleaseListeners() {
  wxVector<IEventHandler*> listeners;
  // The list is emptied before the first Release(). A listener that calls RemoveEventListener()
  // from there finds no entry and is not released a second time.
  listeners.swap(listeners_);
  for (IEventHandler* listener : listeners) listener->Release();
}

bool PluginManager::Stop(Plugin* plugin) {
  // Terminate() must succeed before Release() is tried. If either fails, no DISABLED event is sent
  // and the caller gets false.
  if (!plugin->Terminate() || !plugin->Release()) return false;
  Notify(plugin, PLUGIN_EVENT::DISABLED);
  return true;
}

// Asking for the state a plug-in already has returns true without an event. Enabling goes through
// Initialize() and Start(), and a failed start is rolled back with Release().
bool PluginManager::EnablePlugin(Plugin* plugin, bool enable) {
  if (!plugin) return false;
  if (!enable) return !plugin->instance_ || Stop(plugin);
  if (plugin->instance_) return true;
  if (!plugin->Initialize()) return false;
  if (!plugin->Start()) {
    plugin->Release();
    return false;
  }
  if (state_ == READY) SignalReady(plugin->instance_);
  Notify(plugin, PLUGIN_EVENT::ENABLED);
  return true;
}

bool PluginManager::EnablePlugin(const UID& id, bool enable) { return EnablePlugin(FindPlugin(id), enable); }

bool PluginManager::TogglePlugin(Plugin* plugin) { return plugin && EnablePlugin(plugin, !plugin->instance_); }

bool PluginManager::TogglePlugin(const UID& id) { return TogglePlugin(FindPlugin(id)); }

bool PluginManager::IsEnabled(const Plugin* plugin) const { return plugin && plugin->instance_; }

wxString PluginManager::GetPluginUID(const Plugin* plugin) const {
  return plugin ? wxString(UidToString(plugin->id_)) : wxString();
}

Plugin* PluginManager::FindPlugin(const UID& id) const {
  for (Plugin* plugin : plugins_)
    if (plugin->id_ == id) return plugin;
  return nullptr;
}

bool PluginManager::Contains(const Plugin* plugin) const {
  // Only addresses are compared and the argument is not dereferenced, so a pointer to a record
  // that is already gone can be asked about.
  for (const Plugin* listed : plugins_)
    if (listed == plugin) return true;
  return false;
}

MODULE* PluginManager::GetPluginModule(const Plugin* plugin) const {
  // Contains() must come before the member access, so that a pointer not in the list gives null
  // and is not read.
  return plugin && Contains(plugin) ? plugin->module_ : nullptr;
}

IPlugin* PluginManager::GetPluginInstance(const MODULE* module) const {
  for (Plugin* plugin : plugins_) {
    if (plugin->instance_ && plugin->module_ == module) {
      // The reference taken here belongs to the caller, who has to release it.
      Guarded(L"AddRef", 0u, [&] { return plugin->instance_->AddRef(); });
      return plugin->instance_;
    }
  }
  return nullptr;
}

// All texts come from the copied record, so this works for disabled plug-ins too.
bool PluginManager::GetPluginInfo(const Plugin* plugin, PluginInfo& info) {
  if (!plugin) return false;
  const auto versionText = [](const VERSION& v) {
    return wxString::Format("%d.%d.%d.%d", static_cast<int>(v.major), static_cast<int>(v.minor),
                            static_cast<int>(v.build), static_cast<int>(v.revision));
  };
  info.id = UidToString(plugin->id_);
  // The type is built up from the flags: with both set it reads "BASIC+WIDGET+THEME".
  info.type = "BASIC";
  if (plugin->flags_ & PLUGIN_FLAG_WIDGET) info.type += "+WIDGET";
  if (plugin->flags_ & PLUGIN_FLAG_THEME) info.type += "+THEME";
  info.version = versionText(plugin->version_);
  info.sdk = versionText(plugin->sdk_);
  info.name = plugin->name_;
  info.description = plugin->description_;
  info.origin = plugin->origin_;
  info.author = plugin->author_;
  info.mail = plugin->mail_;
  info.website = plugin->website_;
  info.modulePath = plugin->modulePath_;
  return true;
}

HLVRESULT PluginManager::ConfigPlugin(const Plugin* plugin, UI::IWindow* parent, std::int32_t flags) {
  // A disabled plug-in gives E_FAIL just as a throwing one does, so the caller cannot tell the two
  // apart.
  if (!plugin || !plugin->instance_) return E_FAIL;
  return Guarded(L"Config", E_FAIL, [&] { return plugin->instance_->Config(parent, flags, 0); });
}

HLVRESULT PluginManager::AddEventListener(IEventHandler* handler) {
  if (!handler) return E_INVALIDARG;
  // The manager holds its own reference until removal or shutdown. Duplicates are not filtered: a
  // handler added twice gets each event twice and needs two removals.
  handler->AddRef();
  listeners_.push_back(handler);
  return S_OK;
}

HLVRESULT PluginManager::RemoveEventListener(IEventHandler* handler) {
  if (!handler) return E_INVALIDARG;
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if (*it == handler) {
      // The entry leaves the list before Release(), which may destroy the handler. Only the first
      // match is removed, and the loop ends here because erasing invalidates the iterator.
      listeners_.erase(it);
      handler->Release();
      return S_OK;
    }
  }
  return E_FAIL;
}

void PluginManager::Notify(Plugin* plugin, PLUGIN_EVENT::CODE code) {
  // A listener may add or remove listeners while it handles the event: the
  // delivery goes to those bound when it began, each held meanwhile.
  wxVector<IEventHandler*> listeners = listeners_;
  for (IEventHandler* listener : listeners) listener->AddRef();
  for (IEventHandler* listener : listeners) {
    // Each listener gets a fresh event, so changes one makes to it do not reach the next.
    Event event(EVENT::STATE, 48);
    event.param1 = 0;
    event.param2 = reinterpret_cast<std::intptr_t>(plugin);
    event.code = code;
    // A listener that throws is logged, and the others still get the event and their Release()
    // below.
    Guarded(L"HandleEvent", E_FAIL, [&] { return listener->HandleEvent(event); });
  }
  for (IEventHandler* listener : listeners) listener->Release();
}

}  // namespace Helvar
