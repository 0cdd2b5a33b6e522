// The "util" binding: an empty object that the util library module fills
// with its type checks.
#include "src/module_registry.h"

namespace {

void InitializeUtilBinding(CefRefPtr<CefV8Value>& exports, Environment*, CefRefPtr<CefV8Context>,
                           void*) {
  exports = CefV8Value::CreateObject(nullptr);
}

}  // namespace

HLV_MODULE_CONTEXT_AWARE_BUILTIN(util, InitializeUtilBinding)
