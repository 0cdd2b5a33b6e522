// The "fs" binding: the stat watcher and request classes, the stats
// hand-over, the module loader's helpers and the 27 file operations.
#include "src/binding_method.h"
#include "src/environment.h"
#include "src/fs/fs_operations.h"
#include "src/fs/fs_req_wrap.h"
#include "src/fs/module_reading.h"
#include "src/module/stat_watcher.h"
#include "src/module_registry.h"

namespace {

// FSInitialize(statsConstructor): the page's fs module hands over the
// constructor stat results are made with; a later call replaces it.
void FSInitialize(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                  CefRefPtr<CefV8Value>&, CefString&) {
  if (arguments.empty() || !arguments[0]->IsFunction()) return;
  if (CefRefPtr<Environment> environment = CurrentEnvironment())
    environment->set_stats_constructor(arguments[0]);
}

void InitializeFsBinding(CefRefPtr<CefV8Value>& exports, Environment*, CefRefPtr<CefV8Context>,
                         void*) {
  exports = CefV8Value::CreateObject(nullptr);
  exports->SetValue("StatWatcher", CreateStatWatcherClass(), V8_PROPERTY_ATTRIBUTE_NONE);
  exports->SetValue("FSReqWrap", CreateFSReqWrapClass(), V8_PROPERTY_ATTRIBUTE_NONE);
  SetMethod(exports, "FSInitialize", Binding<FSInitialize>());
  SetMethod(exports, "internalModuleReadFile", Binding<InternalModuleReadFile>());
  SetMethod(exports, "internalModuleStat", Binding<InternalModuleStat>());
#define HLV_SET_FS_OPERATION(name, body) SetMethod(exports, #name, Binding<body>());
  HLV_FS_OPERATIONS(HLV_SET_FS_OPERATION)
#undef HLV_SET_FS_OPERATION
}

}  // namespace

HLV_MODULE_CONTEXT_AWARE_BUILTIN(fs, InitializeFsBinding)
