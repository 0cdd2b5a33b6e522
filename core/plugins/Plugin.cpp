// One plug-in record: the module's registration and the plug-in object's
// start, termination and release.
#include <new>

#include "PluginContext.h"
#include "PluginLog.h"
#include "PluginModuleFile.h"
#include "helvar/Identifiers.h"
#include "helvar/PluginManager.h"

namespace Helvar {

using plugins::FindExport;
using plugins::Guarded;
using plugins::PluginLog;

namespace {

// The texts of a plug-in's info may be null and then become empty strings.
wxString Text(const wchar_t* text) { return text ? wxString(text) : wxString(); }

}  // namespace

Plugin::Plugin(const PLUGIN_INFO& info, const wxString& folderPath, const wxString& modulePath,
               const wxString& configPath)
    : id_(info.id), flags_(info.flags), version_(info.version), sdk_(info.sdk), name_(Text(info.name)),
      description_(Text(info.description)), origin_(Text(info.origin)), author_(Text(info.author)),
      mail_(Text(info.mail)), website_(Text(info.website)), modulePath_(modulePath), folderPath_(folderPath),
      configPath_(configPath) {}

// Release follows even when the plug-in refuses to terminate, because the result of Terminate is
// not looked at.
Plugin::~Plugin() {
  if (instance_) {
    Terminate();
    Release();
  }
  // The module stays loaded: its code may still be referenced.
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"Plugin", L"Plugin");
}

void Plugin::LogOperation(const wchar_t* verb) const {
  PluginLog(LOG::DEBUG, L"%s plug-in: %s", verb, name_.wc_str());
  PluginLog(LOG::VERBOSE, L"Plug-in path = %s", modulePath_.wc_str());
  // The level is tested first so that the id is turned into text only when the line will be
  // printed.
  if (Log::INSTANCE.GetLogLevel() >= LOG::VERBOSE)
    PluginLog(LOG::VERBOSE, L"Plug-in ID = {%s}", UidToString(id_).c_str());
}

// A non-null instance_ is the mark of an initialized plug-in: CreateInstance sets it as its last
// step and Release clears it. A second call without a Release in between is refused.
bool Plugin::Initialize() {
  LogOperation(L"Initializing");
  if (instance_) {
    PluginLog(LOG::WARNING, L"Plug-in already initialized.");
    return false;
  }
  // A module registered earlier (the plug-in was disabled and enabled
  // again) keeps its MODULE record and context.
  if ((module_ || LoadModule()) && CreateInstance()) {
    PluginLog(LOG::DEBUG, L"Plug-in initialized.");
    return true;
  }
  PluginLog(LOG::ERROR, L"Failed to initialize Plug-in.");
  return false;
}

// Sets library_ and module_ together on success. On failure both are null, so a later Initialize
// starts again from loading.
bool Plugin::LoadModule() {
  if (!library_) {
    PluginLog(LOG::DEBUG, L"Plug-in DLL not loaded, lazy loading.");
    library_ = plugins::LoadModuleFile(plugins::ModuleFileIn(folderPath_));
    if (!library_) {
      PluginLog(LOG::WARNING, L"Cannot load Plug-in DLL.");
      return false;
    }
  }
  const auto registerModule = FindExport<DllRegisterModuleFunction>(library_, "DllRegisterModule");
  plugins::PluginContext* context = nullptr;
  MODULE* module = nullptr;
  if (!registerModule) {
    PluginLog(LOG::WARNING, L"DllRegisterModule entry not found.");
  } else if ((context = new (std::nothrow) plugins::PluginContext(folderPath_, configPath_))) {
    module = Guarded(L"DllRegisterModule", static_cast<MODULE*>(nullptr),
                     [&] { return registerModule(&context->context); });
    // The returned record must point to the very context passed in; a module that returns a record
    // with another context, or none, is turned down.
    if (!module || module->context != &context->context) {
      PluginLog(LOG::WARNING, L"Cannot register Plug-in module.");
      module = nullptr;
    }
  }
  // Reached with a null context when the export was not found or memory ran out; deleting null
  // does nothing.
  if (!module) {
    // The module ran no code beyond its registration: it may go again.
    delete context;
    plugins::UnloadModuleFile(library_);
    library_ = nullptr;
    return false;
  }
  // From here on the MODULE record refers to the context, which therefore must stay alive as long
  // as the module does.
  module_ = module;
  return true;
}

// Needs library_ to be loaded. A DllRegisterServer that is absent or fails does not stop the
// start, whereas a missing DllGetClassObject does.
bool Plugin::CreateInstance() {
  PluginLog(LOG::DEBUG, L"Plug-in DLL loaded.");
  if (const auto registerServer = FindExport<DllRegisterServerFunction>(library_, "DllRegisterServer"))
    Guarded(L"DllRegisterServer", E_FAIL, registerServer);
  else
    PluginLog(LOG::WARNING, L"DllRegisterServer entry not found.");

  const auto getClassObject = FindExport<DllGetClassObjectFunction>(library_, "DllGetClassObject");
  if (!getClassObject) {
    PluginLog(LOG::WARNING, L"DllGetClassObject entry not found.");
    return false;
  }
  IObjectFactory* factory = nullptr;
  const HLVRESULT got = Guarded(L"DllGetClassObject", E_FAIL, [&] {
    return getClassObject(HLV_ID_CPlugin, HLV_ID_IObjectFactory, reinterpret_cast<void**>(&factory));
  });
  // A success code with a null factory is refused too, as is a null instance further down.
  if (Failed(got) || !factory) {
    PluginLog(LOG::WARNING, L"Cannot get plug-in factory.");
    return false;
  }
  IPlugin* instance = nullptr;
  // The core asks for the instance, so its context traces it; without a
  // requester the plug-in's wrapper warns at every start and shutdown that
  // nothing traces it.
  const HLVRESULT created = Guarded(L"CreateInstance", E_FAIL, [&] {
    return factory->CreateInstance(&HLV_MODULE, nullptr, HLV_ID_IPlugin, reinterpret_cast<void**>(&instance));
  });
  // The factory is needed for this one creation only, so its reference goes back whether or not
  // the creation worked.
  Guarded(L"Release", 0u, [&] { return factory->Release(); });
  if (Failed(created) || !instance) {
    PluginLog(LOG::WARNING, L"Cannot create plug-in instance.");
    return false;
  }
  instance_ = instance;
  return true;
}

// A refusal leaves instance_ in place, so the plug-in stays initialized and can still be started
// again or released. HLV_E_INCOMPATIBLE changes only the logged warning; the caller sees false
// either way.
bool Plugin::Start() {
  LogOperation(L"Staring");
  if (!instance_) {
    PluginLog(LOG::WARNING, L"Plug-in not initialized.");
  } else {
    const HLVRESULT result = Guarded(L"Start", E_FAIL, [&] { return instance_->Start(); });
    if (Succeeded(result)) {
      PluginLog(LOG::DEBUG, L"Plug-in started.");
      return true;
    }
    PluginLog(LOG::WARNING, result == HLV_E_INCOMPATIBLE ? L"Plug-in not compatible with current Helvar."
                                                         : L"Plug-in reject to start.");
  }
  PluginLog(LOG::ERROR, L"Failed to start Plug-in.");
  return false;
}

// Does not drop the instance: the plug-in stays initialized until Release is called.
bool Plugin::Terminate() {
  LogOperation(L"Terminating");
  if (!instance_) {
    PluginLog(LOG::WARNING, L"Plug-in not initialized.");
  } else if (Succeeded(Guarded(L"Terminate", E_FAIL, [&] { return instance_->Terminate(); }))) {
    PluginLog(LOG::DEBUG, L"Plug-in terminated.");
    return true;
  } else {
    PluginLog(LOG::WARNING, L"Plug-in reject to terminate.");
  }
  PluginLog(LOG::ERROR, L"Failed to terminate Plug-in.");
  return false;
}

// Keeps library_ and module_, so a later Initialize can go straight to creating an instance.
bool Plugin::Release() {
  LogOperation(L"Releasing");
  if (!instance_) {
    PluginLog(LOG::WARNING, L"Plug-in not initialized.");
    PluginLog(LOG::ERROR, L"Failed to release Plug-in.");
    return false;
  }
  IPlugin* instance = instance_;
  // Cleared before the call into the plug-in, so that neither the destructor nor a nested call can
  // release the same object twice.
  instance_ = nullptr;
  // The object goes before the server is unregistered, while the registrations it may rely on
  // still exist.
  Guarded(L"Release", 0u, [&] { return instance->Release(); });
  if (const auto unregisterServer = FindExport<DllUnregisterServerFunction>(library_, "DllUnregisterServer"))
    Guarded(L"DllUnregisterServer", E_FAIL, unregisterServer);
  else
    PluginLog(LOG::WARNING, L"DllUnregisterServer entry not found.");
  PluginLog(LOG::DEBUG, L"Plug-in released.");
  return true;
}

}  // namespace Helvar
