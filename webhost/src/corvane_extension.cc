/*
 * Gives pages a cvjs object that is built on first use. The extension source installs only a
 * getter, whose first read calls the native init() and so reaches InitHandler::Execute. That
 * evaluates the bootstrap script, creates the Environment and the process object for the context,
 * and hands process to the bootstrap function, whose result becomes cvjs.
 */
#include "src/corvane_extension.h"

#include "src/bootstrap_script.h"
#include "src/environment.h"
#include "src/process_object.h"
#include "src/runtime.h"
#include "src/script_path.h"

namespace {

// The getter removes itself before init() runs, so a failed start leaves no
// cvjs behind and a good one leaves the plain value init() answered.
constexpr char kExtensionSource[] =
    "(function() {\n"
    "  'use strict';\n"
    "  var global = this;\n"
    "  Object.defineProperty(global, 'cvjs', {\n"
    "    configurable: true,\n"
    "    get: function() {\n"
    "      native function init();\n"
    "      delete global.cvjs;\n"
    "      var cvjs = init();\n"
    "      global.cvjs = cvjs;\n"
    "      return cvjs;\n"
    "    }\n"
    "  });\n"
    "}).call(this);\n";

}  // namespace

bool InitHandler::Execute(const CefString&, CefRefPtr<CefV8Value> object, const CefV8ValueList&,
                          CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (!RuntimeStarted()) {
    exception = "Corvane not initialized.";
    // True means the call was handled; the failure reaches script through the exception text.
    return true;
  }
  // A context without a frame has no page address to vouch for it.
  CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
  CefRefPtr<CefFrame> frame = context ? context->GetFrame() : nullptr;
  CefString url = frame ? frame->GetURL() : CefString();
  CefString exec_path = RuntimeCommandLine()->GetProgram();
  CefString script_path;
  if (!frame || !GetScriptPathFromFrame(url, script_path)) {
    exception = "Invalid request source.";
    return true;
  }
  CefRefPtr<CefV8Value> bootstrap;
  CefRefPtr<CefV8Exception> eval_exception;
  // Evaluated before the Environment is created, so a script that fails leaves no Environment
  // behind.
  if (!context->Eval(BootstrapScript(), bootstrap, eval_exception)) {
    exception = "Failed to evaluate cv.js.";
    return true;
  }
  CefRefPtr<Environment> environment = Environment::Create(context);
  if (!environment) {
    exception = "Failed to create cvjs object.";
    return true;
  }
  CefRefPtr<CefV8Value> process = SetupProcessObject(environment, context);
  // Start must come before the bootstrap function runs, since that function receives the process
  // object and may use it at once.
  environment->Start(exec_path, script_path, url, process);
  // With a null object CEF calls the function on the context's global object.
  retval = bootstrap->ExecuteFunction(object && object->IsObject() ? object : nullptr, {process});
  if (!retval || !retval->IsObject()) {
    // Drops a result that is not an object, so the caller gets the exception and no value.
    retval = nullptr;
    exception = "Failed to create cvjs object.";
  }
  return true;
}

bool RegisterCorvaneExtension() {
  static InitHandler handler;
  return CefRegisterExtension("v8/Corvane", kExtensionSource, &handler);
}
