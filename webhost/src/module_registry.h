// The registry of native bindings that process.binding(name) and
// process._linkedBinding(name) search. Each binding's source file ends with
// HLV_MODULE_CONTEXT_AWARE_BUILTIN(name, Initialize...), which defines its
// record and an hlv_register_<name>() function; RegisterBuiltinModules() calls
// those for every name in HLV_BUILTIN_MODULES, in that order.
#pragma once

#include "cef/cef_string.h"
#include "cef/cef_v8.h"

#include <cstdint>

class Environment;

// Builds a binding's exports object in a page context: creates it with
// CefV8Value::CreateObject, fills it and hands it back through exports.
typedef void (*ContextRegisterFunction)(CefRefPtr<CefV8Value>& exports, Environment* environment,
                                        CefRefPtr<CefV8Context> context, void* private_data);
typedef void (*RegisterFunction)();

enum ModuleFlags : uint32_t {
  kModuleBuiltin = 1,
  kModuleLinked = 2,
};

struct ModuleRecord {
  int32_t version;
  uint32_t flags;
  void* dso_handle;
  const char* file_name;
  RegisterFunction register_function;
  ContextRegisterFunction context_register_function;
  const char* module_name;
  void* private_data;
  ModuleRecord* link;
};

enum class ModuleList { kBuiltin, kLinked, kPending };

// Puts record in front of a list: built-in records on the built-in list;
// others on the pending list once the runtime has started, else (marked
// linked) on the linked list. A record already on a list stays where it is.
// Renderer thread.
void RegisterModule(ModuleRecord* record);
// The first record of the list whose module name equals name exactly.
ModuleRecord* FindModule(ModuleList list, const CefString& name);
// The head of a list (null when empty).
ModuleRecord* ModuleListHead(ModuleList list);
// Empties the three lists (the records stay; their links are cleared).
void ClearModuleLists();
// Registers every built-in binding of HLV_BUILTIN_MODULES.
void RegisterBuiltinModules();

// The built-in bindings in registration order. Each binding's file adds its
// line here when it lands: V(constants) V(natives) V(buffer) V(util) V(fs)
// V(fs_event_wrap) V(os) V(uv).
#define HLV_BUILTIN_MODULES(V) V(constants) V(natives) V(buffer) V(util) V(fs) V(fs_event_wrap) V(os) V(uv)

#define HLV_MODULE_CONTEXT_AWARE_BUILTIN(modname, initializer)                            \
  static ModuleRecord hlv_module_##modname = {-1,                                  \
                                              kModuleBuiltin,                      \
                                              nullptr,                             \
                                              "./src/module/" #modname ".cc",      \
                                              nullptr,                             \
                                              (initializer),                       \
                                              #modname,                            \
                                              nullptr,                             \
                                              nullptr};                            \
  void hlv_register_##modname() { RegisterModule(&hlv_module_##modname); }
