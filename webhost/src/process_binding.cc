// process.binding and process._linkedBinding: the gate from script to the
// native bindings, with one exports object per binding and page.
#include "src/environment.h"
#include "src/errors.h"
#include "src/module_registry.h"
#include "src/process_methods.h"

#include <algorithm>

namespace {

constexpr char kNoEnvironment[] = "The page has no runtime.";

// A call without arguments asks for the empty name; it is not an error at this point.
CefString NameArgument(const CefV8ValueList& arguments) {
  return arguments.empty() ? CefString() : arguments[0]->GetStringValue();
}

// The cached exports of name, looked up among the cache's own properties
// only (a name such as "toString" is not a binding).
CefRefPtr<CefV8Value> Cached(CefRefPtr<Environment> environment, const CefString& name) {
  CefRefPtr<CefV8Value> cache = environment->binding_cache();
  std::vector<CefString> keys;
  // A failed key listing counts as not cached, so the caller goes on to the registry.
  if (!cache->GetKeys(keys) || std::find(keys.begin(), keys.end(), name) == keys.end())
    return nullptr;
  return cache->GetValue(name);
}

// Runs the binding's initializer and caches what it made under name. Later calls from the same
// page then get the same object, with whatever script has added to it.
CefRefPtr<CefV8Value> Load(CefRefPtr<Environment> environment, ModuleRecord* record,
                           const CefString& name) {
  CefRefPtr<CefV8Value> exports;
  // The initializer creates V8 values, so a page context must be entered here.
  record->context_register_function(exports, environment.get(), CefV8Context::GetCurrentContext(),
                                    record->private_data);
  // An initializer that leaves exports null is not cached, and the next request runs it again.
  if (exports) environment->binding_cache()->SetValue(name, exports, V8_PROPERTY_ATTRIBUTE_NONE);
  return exports;
}

}  // namespace

void ProcessBinding(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                    CefRefPtr<CefV8Value>& retval, CefString& exception) {
  CefRefPtr<Environment> environment = CurrentEnvironment();
  if (!environment) return SetStaticException(kNoEnvironment, exception);
  CefString name = NameArgument(arguments);
  // The assignment is intended: a cached object becomes the return value, and a null one lets the
  // search go on.
  if ((retval = Cached(environment, name))) return;
  // Recorded before the lookup, so an unknown name is listed too, while a cached one adds no
  // further entry.
  environment->AppendToModuleLoadList(CefString(u"Binding " + name.ToString16()));
  ModuleRecord* record = FindModule(ModuleList::kBuiltin, name);
  if (!record) {
    exception = CefString(u"No such module: " + name.ToString16());
    return;
  }
  retval = Load(environment, record, name);
}

// Works like ProcessBinding but searches the linked list and leaves the module load list alone.
// Both functions share one cache keyed by name alone, so a name already loaded through either is
// answered from there.
void ProcessLinkedBinding(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                          CefRefPtr<CefV8Value>& retval, CefString& exception) {
  CefRefPtr<Environment> environment = CurrentEnvironment();
  if (!environment) return SetStaticException(kNoEnvironment, exception);
  CefString name = NameArgument(arguments);
  if ((retval = Cached(environment, name))) return;
  ModuleRecord* record = FindModule(ModuleList::kLinked, name);
  if (!record) {
    exception = CefString(u"No such module was linked: " + name.ToString16());
    return;
  }
  // Load calls this pointer unchecked. Records made by the built-in macro name an initializer, but
  // a linked record may have none.
  if (!record->context_register_function)
    return SetStaticException("Linked module has no declared entry point.", exception);
  retval = Load(environment, record, name);
}
