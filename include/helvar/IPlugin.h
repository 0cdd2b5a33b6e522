#pragma once
// What a plug-in module exports and what it hands the core: the information
// record, the plug-in object's interface and the exported functions.
//
// A plug-in is the shared library "addon64.so" in its own folder under the
// program's "Plugins" folder. The core loads it by absolute path, never
// unloads it once it has registered, and calls, in this order:
// DllRegisterModule, DllRegisterServer, DllGetClassObject(HLV_ID_CPlugin,
// HLV_ID_IObjectFactory), the factory's CreateInstance(HLV_ID_IPlugin),
// IPlugin::Start, IPlugin::Ready, and at the end IPlugin::Terminate, Release
// and DllUnregisterServer. No exception may leave an exported function or an
// interface call: the core counts one as that call's failure.
#include <cstdint>

#include "helvar/Result.h"
#include "helvar/Uid.h"
#include "helvar/Unknown.h"

namespace Helvar {

class ModuleContext;

namespace UI {
class IWindow;
}

// Lives in the plug-in's static storage while the module is loaded; the core
// copies what it keeps.
struct PLUGIN_INFO {
  VERSION sdk;          // the object-model version the plug-in was built for
  UID id;               // the plug-in's identity (key of its enable state)
  std::uint32_t flags;  // PLUGIN_FLAG_*; the core reads no other bit
  VERSION version;      // the plug-in's own version
  const wchar_t* name;
  const wchar_t* description;
  const wchar_t* origin;
  const wchar_t* author;
  const wchar_t* website;
  const wchar_t* mail;
  void* reserved;  // null
};

constexpr std::uint32_t PLUGIN_FLAG_WIDGET = 0x00000001u;
constexpr std::uint32_t PLUGIN_FLAG_THEME = 0x00000002u;
// Asks the core to refuse the plug-in when `sdk` is older than PLUGIN_MIN_SDK.
constexpr std::uint32_t PLUGIN_FLAG_CHECK_SDK = 0x80000000u;
constexpr VERSION PLUGIN_MIN_SDK = {0, 2, 1, 0};

// The plug-in object (class HLV_ID_CPlugin, interface HLV_ID_IPlugin).
class IPlugin : public IUnknown {
 public:
  // After creation, once the plug-in is enabled. Negative refuses the start
  // (HLV_E_INCOMPATIBLE: the core is too old for the plug-in).
  virtual HLVRESULT Start() = 0;
  // Once the framework is ready, or right after Start when it already is.
  virtual HLVRESULT Ready() = 0;
  // Before the core releases the object. Negative keeps the plug-in running
  // when it is being disabled.
  virtual HLVRESULT Terminate() = 0;
  // The configure action of the settings dialogs; `reserved` is always 0.
  virtual HLVRESULT Config(UI::IWindow* parent, std::int32_t flags, std::intptr_t reserved) = 0;

 protected:
  ~IPlugin() = default;
};

// The exported functions, looked up by these names.
using DllGetInfoFunction = const PLUGIN_INFO* (*)();
// Stores `context` in the module's own MODULE record and returns that record.
using DllRegisterModuleFunction = MODULE* (*)(ModuleContext* context);
using DllRegisterServerFunction = HLVRESULT (*)();
using DllUnregisterServerFunction = HLVRESULT (*)();
using DllGetClassObjectFunction = HLVRESULT (*)(const UID& classId, const UID& iid, void** out);
// S_OK when the module's objects and locks are both zero. Never called by the
// core, which keeps every module it used loaded.
using DllCanUnloadNowFunction = HLVRESULT (*)();

// Field by field, most significant first, as plug-in and update versions
// are ordered: major, minor and build as signed numbers, the revision as
// unsigned. <0, 0 or >0.
inline int ComparePluginVersion(const VERSION& a, const VERSION& b) {
  const std::int32_t lhs[] = {static_cast<std::int32_t>(a.major), static_cast<std::int32_t>(a.minor),
                              static_cast<std::int32_t>(a.build)};
  const std::int32_t rhs[] = {static_cast<std::int32_t>(b.major), static_cast<std::int32_t>(b.minor),
                              static_cast<std::int32_t>(b.build)};
  for (int i = 0; i < 3; ++i)
    if (lhs[i] != rhs[i]) return lhs[i] < rhs[i] ? -1 : 1;
  if (a.revision != b.revision) return a.revision < b.revision ? -1 : 1;
  return 0;
}

// True when a record asking for the check (PLUGIN_FLAG_CHECK_SDK) was built
// for at least PLUGIN_MIN_SDK; always true without that flag.
inline bool IsPluginCompatible(const PLUGIN_INFO& info) {
  return !(info.flags & PLUGIN_FLAG_CHECK_SDK) || ComparePluginVersion(info.sdk, PLUGIN_MIN_SDK) >= 0;
}

}  // namespace Helvar
