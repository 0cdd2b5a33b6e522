// The web host program with cv.js as its bootstrap, for the bootstrap's page
// tests while the program still runs its stand-in bootstrap (cv.js needs the
// buffer, fs and fs_event_wrap bindings, which are not all built yet).
//
// Bindings the runtime does not build yet are stood in by script objects
// with just what the library modules touch while loading; a real binding is
// registered in front of its stand-in when the runtime starts, so it wins.
#include "cef/cef_app.h"
#include "natives/bootstrap_source.h"
#include "src/bootstrap_script.h"
#include "src/corvane_app.h"
#include "src/module_registry.h"

#include <string>

// Linked in place of the runtime's own bootstrap_script.cc.
const CefString& BootstrapScript() {
  static const CefString script(std::string(kBootstrapSource, kBootstrapSourceLength));
  return script;
}

namespace {

CefRefPtr<CefV8Value> Evaluate(CefRefPtr<CefV8Context> context, const char* code) {
  CefRefPtr<CefV8Value> value;
  CefRefPtr<CefV8Exception> exception;
  context->Eval(code, value, exception);
  return value;
}

// Buffers of the stand-in are plain objects: enough for the module to load
// and for cvjs.Buffer to exist, not for byte work.
void InitializeBufferStandIn(CefRefPtr<CefV8Value>& exports, Environment*,
                             CefRefPtr<CefV8Context> context, void*) {
  exports = Evaluate(context,
                     "({ kMaxLength: 0x7fffffff, kStringMaxLength: 0x0ffffff0,\n"
                     "   setupBufferJS: function(proto, bindingObj) {\n"
                     "     bindingObj.createBuffer = function(size) { return { length: size }; };\n"
                     "     bindingObj.flags = [0];\n"
                     "   } })");
}

// Every module file is missing for the stand-in.
void InitializeFsStandIn(CefRefPtr<CefV8Value>& exports, Environment*,
                         CefRefPtr<CefV8Context> context, void*) {
  exports = Evaluate(context,
                     "({ FSReqWrap: function FSReqWrap() {}, FSInitialize: function() {},\n"
                     "   internalModuleReadFile: function() { return undefined; },\n"
                     "   internalModuleStat: function() { return -2; } })");
}

void InitializeFsEventWrapStandIn(CefRefPtr<CefV8Value>& exports, Environment*,
                                  CefRefPtr<CefV8Context> context, void*) {
  exports = Evaluate(context, "({ FSEvent: function FSEvent() {} })");
}

ModuleRecord StandIn(const char* name, ContextRegisterFunction initialize) {
  return {-1, kModuleBuiltin, nullptr, __FILE__, nullptr, initialize, name, nullptr, nullptr};
}

ModuleRecord g_stand_ins[] = {
    StandIn("buffer", InitializeBufferStandIn),
    StandIn("fs", InitializeFsStandIn),
    StandIn("fs_event_wrap", InitializeFsEventWrapStandIn),
};

}  // namespace

int main(int argc, char* argv[]) {
  for (ModuleRecord& record : g_stand_ins) RegisterModule(&record);
  CefMainArgs main_args(argc, argv);
  CefRefPtr<CorvaneApp> app = new CorvaneApp;
  return CefExecuteProcess(main_args, app.get(), nullptr);
}
