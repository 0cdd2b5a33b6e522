// Script extensions: V8 extensions enabled automatically in every context
// made after their registration.
#include "cef/impl/v8_impl.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

// Goes from open to closed once and is not reopened; from then on CefRegisterExtension answers
// false.
std::atomic<bool> g_registration_closed{false};

// The texts V8 keeps pointers to live as long as the extension (the process).
struct ExtensionTexts {
  ExtensionTexts(const CefString& name, const CefString& code)
      : name(name.ToString()), code(code.ToString()) {}
  std::string name;
  std::string code;
};

// ExtensionTexts must stay the first base: it is built before v8::Extension, whose constructor
// receives pointers into its strings.
class HandlerExtension : private ExtensionTexts, public v8::Extension {
 public:
  HandlerExtension(const CefString& name, const CefString& code,
                   CefRefPtr<CefV8Handler> handler)
      : ExtensionTexts(name, code),
        v8::Extension(ExtensionTexts::name.c_str(), ExtensionTexts::code.c_str()),
        handler_(handler) {
    set_auto_enable(true);
  }

  // V8 asks for a template for a native function the extension's code declares. Contexts share
  // this one extension, so a name seen before reuses its record and functions_ grows only with new
  // names.
  v8::Local<v8::FunctionTemplate> GetNativeFunctionTemplate(
      v8::Isolate* isolate, v8::Local<v8::String> function_name) override {
    CefString name = cef_impl::FromV8String(isolate, function_name);
    NativeFunction* function = nullptr;
    for (const auto& known : functions_)
      if (known->name == name) function = known.get();
    if (!function) {
      // Held by pointer, because the External below keeps the record's address and a growing
      // vector would move records stored by value.
      functions_.push_back(std::make_unique<NativeFunction>(NativeFunction{handler_, name}));
      function = functions_.back().get();
    }
    return v8::FunctionTemplate::New(isolate, &HandlerExtension::Call,
                                     v8::External::New(isolate, function));
  }

 private:
  // One per function name the extension declares "native".
  struct NativeFunction {
    CefRefPtr<CefV8Handler> handler;
    CefString name;
  };

  static void Call(const v8::FunctionCallbackInfo<v8::Value>& info) {
    // The External made in GetNativeFunctionTemplate, carrying the handler and the name to call it
    // with.
    auto* function = static_cast<NativeFunction*>(info.Data().As<v8::External>()->Value());
    cef_impl::InvokeHandler(function->handler, function->name, info);
  }

  std::vector<std::unique_ptr<NativeFunction>> functions_;
  CefRefPtr<CefV8Handler> handler_;
};

}  // namespace

namespace cef_impl {
void CloseExtensionRegistration() { g_registration_closed.store(true); }
}  // namespace cef_impl

bool CefRegisterExtension(const CefString& extension_name, const CefString& javascript_code,
                          CefRefPtr<CefV8Handler> handler) {
  // Refuses a missing handler too, so each HandlerExtension starts with one.
  if (g_registration_closed.load() || !handler) return false;
  // Ownership passes to V8 here.
  v8::RegisterExtension(std::make_unique<HandlerExtension>(extension_name, javascript_code, handler));
  return true;
}
