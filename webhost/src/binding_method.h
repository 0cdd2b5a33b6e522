// The pattern every script-callable native function of the runtime follows:
// one static handler object per function, made on first use and kept for
// the life of the process, wrapped with CefV8Value::CreateFunction in each
// context that needs it.
//
// A body reports a result by setting retval and a failure by setting
// exception (see errors.h); leaving both alone gives undefined. Bodies run
// on the renderer thread, inside the page context that owns the function.
#pragma once

#include "cef/cef_v8.h"

#include <string>

typedef void (*BindingBody)(CefRefPtr<CefV8Value> receiver, const CefV8ValueList& arguments,
                            CefRefPtr<CefV8Value>& retval, CefString& exception);

class BindingMethod : public CefV8Handler {
 public:
  explicit BindingMethod(BindingBody body) : body_(body) {}

  // Runs the body with the receiver held for the call; always handled.
  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override;

  IMPLEMENT_STATIC_REFCOUNTING();

 private:
  BindingBody body_;
};

// The process's one handler for body, made on first use:
//   SetMethod(exports, "errname", Binding<ErrName>());
template <BindingBody body>
BindingMethod& Binding() {
  static BindingMethod method(body);
  return method;
}

// A new function of this context calling method.
CefRefPtr<CefV8Value> MakeFunction(const char* name, BindingMethod& method);
// Puts MakeFunction(name, method) on owner as a plain property.
void SetMethod(CefRefPtr<CefV8Value> owner, const char* name, BindingMethod& method);
// Defines a read-only, non-deletable constant (still enumerable).
void SetConstant(CefRefPtr<CefV8Value> owner, const char* name, CefRefPtr<CefV8Value> value);

// Reads a path argument as UTF-8 for a C or libuv call. False when the text
// holds U+0000: the call would act on the truncated path instead.
bool PathArgument(CefRefPtr<CefV8Value> value, std::string* utf8);
