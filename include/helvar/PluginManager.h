#pragma once
// The plug-in manager: finds the plug-in modules at start-up, keeps one
// record per module, starts the plug-ins "plugin.xml" enables, sends them the
// ready signal, enables and disables single plug-ins, installs packages and
// applies pending folder changes before discovery. UI thread only.
//
// The core calls, in order: Initial, Startup, Config(enable), Ready,
// Shutdown and Cleanup. A module the core used stays loaded, with its MODULE
// record and module context, until the process ends.
#include <cstddef>
#include <cstdint>

#include <wx/string.h>
#include <wx/vector.h>

#include "helvar/Event.h"
#include "helvar/IConfig.h"
#include "helvar/IPlugin.h"
#include "helvar/Result.h"
#include "helvar/Uid.h"
#include "helvar/Unknown.h"
#include "helvar/helvar_export.h"

class wxWindow;

namespace Helvar {

namespace CFG::CAT {
// The catalog of "plugin.xml": key = a plug-in's id in upper-case text,
// value = whether it runs (default true).
extern HELVAR_EXPORT const wchar_t* const PLUGIN_STATE;  // "State"
}  // namespace CFG::CAT

// Codes of the plug-in state event (type EVENT::STATE, parameter 2 = the
// Plugin* concerned) that the manager sends to its own listeners.
namespace PLUGIN_EVENT {
enum CODE : std::int32_t { ENABLED = 4, DISABLED = 5, INSTALLED = 6 };
}

// A plug-in's description as the settings dialogs show it.
struct PluginInfo {
  wxString id;       // upper-case id text
  wxString type;     // "BASIC", then "+WIDGET" and "+THEME" by its flags
  wxString version;  // "%d.%d.%d.%d"
  wxString sdk;      // "%d.%d.%d.%d"
  wxString name;
  wxString description;
  wxString origin;
  wxString author;
  wxString mail;
  wxString website;
  wxString modulePath;  // relative to the program folder
};

struct PluginDocInfo {
  wxString name;
  wxString path;  // the plug-in's "help.html", empty when it has none
};

// One discovered module. Owned by the manager's list.
class HELVAR_EXPORT Plugin {
 public:
  // Copies the record's fields. `modulePath` is relative to the program
  // folder, the two folders are absolute.
  Plugin(const PLUGIN_INFO& info, const wxString& folderPath, const wxString& modulePath, const wxString& configPath);
  // Terminates and releases a running plug-in; the module stays loaded.
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // Loads and registers the module (first time only) and creates the plug-in
  // object. False when the object exists already or any step fails.
  bool Initialize();
  bool Start();
  // False when the plug-in refuses; it then keeps running.
  bool Terminate();
  // Releases the object and has the module drop its registrations.
  bool Release();

 private:
  friend class PluginManager;

  bool LoadModule();
  bool CreateInstance();
  void LogOperation(const wchar_t* verb) const;

  MODULE* module_ = nullptr;     // the module's record; null until initialised
  IPlugin* instance_ = nullptr;  // non-null exactly while the plug-in runs
  UID id_;
  std::uint32_t flags_;
  VERSION version_;
  VERSION sdk_;
  wxString name_;
  wxString description_;
  wxString origin_;
  wxString author_;
  wxString mail_;
  wxString website_;
  wxString modulePath_;  // "Plugins/<folder>/addon64.so"
  wxString folderPath_;
  wxString configPath_;  // "<program folder>/Configs/<folder>"
  void* library_ = nullptr;  // the module while loaded; never unloaded once registered
};

class HELVAR_EXPORT PluginManager {
 public:
  // Null before Initial and after Cleanup.
  static PluginManager* INSTANCE;
  static PluginManager* GetInstance() { return INSTANCE; }

  // The program folder is the utilities' one (none without the utilities).
  static bool Initial();
  // For hosts (and tests) whose plug-ins and settings live under another
  // program folder: "<folder>/Plugins" and "<folder>/Configs".
  static bool Initial(const wxString& programFolder);
  static bool Cleanup();

  // Applies the changes left for the next start (staged replacements and
  // installations, shipped configurations, removals) to `pluginsFolder`.
  static void UpdatePluginFolder(const wxString& pluginsFolder);

  // Discovery: applies pending folder changes, then reads the record of
  // every plug-in folder's module in sorted order.
  void Startup();
  // Starts the plug-ins "plugin.xml" enables and stops the others; with
  // `enable` false stops every running plug-in.
  void Config(bool enable);
  // Sends the ready signal once; true once the manager is ready.
  bool Ready();
  // Destroys every record (running plug-ins are terminated and released)
  // and releases the listeners.
  void Shutdown();

  // "plugin.xml"; owned by the manager.
  IConfig* GetConfig() const { return config_; }
  // Discovery order, then installation order; the records are the manager's.
  const wxVector<Plugin*>& GetPluginList() const { return plugins_; }

  // Neither writes "plugin.xml".
  bool EnablePlugin(Plugin* plugin, bool enable);
  bool EnablePlugin(const UID& id, bool enable);
  bool TogglePlugin(Plugin* plugin);
  bool TogglePlugin(const UID& id);
  bool IsEnabled(const Plugin* plugin) const;
  bool IsDocumented(const Plugin* plugin) const;
  bool IsRemoved(const Plugin* plugin) const;
  wxString GetPluginUID(const Plugin* plugin) const;
  Plugin* FindPlugin(const UID& id) const;
  // Null when the record is not in the list or was never initialised.
  MODULE* GetPluginModule(const Plugin* plugin) const;
  // With a reference the caller releases; null when no running plug-in has
  // that module.
  IPlugin* GetPluginInstance(const MODULE* module) const;
  // Reads only the record, so it needs no manager.
  static bool GetPluginInfo(const Plugin* plugin, PluginInfo& info);
  // One row per plug-in in list order; returns the row count.
  std::size_t ListPluginDocument(wxVector<PluginDocInfo>& rows) const;
  bool ShowPluginDocument(const Plugin* plugin, wxWindow* parent) const;
  HLVRESULT ConfigPlugin(const Plugin* plugin, UI::IWindow* parent, std::int32_t flags);

  // Marks the plug-in folder for deletion at the next start (or unmarks it).
  bool RemovePlugin(Plugin* plugin, bool remove);
  // Deletes the plug-in's configuration folder.
  bool ResetPlugin(Plugin* plugin);
  // Installs a ".HLV" package; the new record (not started), or null when
  // the installation failed, was declined or waits for the next start.
  Plugin* InstallPlugin(wxWindow* parent, const wxString& package);

  // Listeners of the plug-in state event; each holds one reference.
  HLVRESULT AddEventListener(IEventHandler* handler);
  HLVRESULT RemoveEventListener(IEventHandler* handler);

 private:
  explicit PluginManager(const wxString& programFolder);
  ~PluginManager();

  wxString PluginsFolder() const;
  wxString ConfigsFolder() const;
  // Reads a module's record; null (logged) when it cannot be used.
  Plugin* LoadPlugin(const wxString& folderPath, const wxString& folderName) const;
  bool Contains(const Plugin* plugin) const;
  void Notify(Plugin* plugin, PLUGIN_EVENT::CODE code);
  // Terminate, release and announce; false when the plug-in keeps running.
  bool Stop(Plugin* plugin);
  void DestroyRecords();
  void ReleaseListeners();

  enum STATE : std::int32_t { CREATED = 0, STARTED = 1, READY = 2 };

  wxString programFolder_;  // empty without the utilities
  STATE state_ = CREATED;
  IConfig* config_;
  wxVector<Plugin*> plugins_;
  // Only the plug-in state event is ever listened to.
  wxVector<IEventHandler*> listeners_;
};

}  // namespace Helvar
