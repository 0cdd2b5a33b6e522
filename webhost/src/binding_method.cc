/*
 * Connects native function bodies to script functions and properties. A function made here calls
 * Execute on its shared handler, which passes receiver and arguments on to the stored body.
 */
#include "src/binding_method.h"

bool BindingMethod::Execute(const CefString&, CefRefPtr<CefV8Value> object,
                            const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
                            CefString& exception) {
  CefRefPtr<CefV8Value> receiver = object;
  body_(receiver, arguments, retval, exception);
  // True means handled, even when the body set an exception or left retval alone.
  return true;
}

CefRefPtr<CefV8Value> MakeFunction(const char* name, BindingMethod& method) {
  return CefV8Value::CreateFunction(name, &method);
}

void SetMethod(CefRefPtr<CefV8Value> owner, const char* name, BindingMethod& method) {
  owner->SetValue(name, MakeFunction(name, method), V8_PROPERTY_ATTRIBUTE_NONE);
}

void SetConstant(CefRefPtr<CefV8Value> owner, const char* name, CefRefPtr<CefV8Value> value) {
  owner->SetValue(name, value,
                  static_cast<CefV8PropertyAttribute>(V8_PROPERTY_ATTRIBUTE_READONLY |
                                                      V8_PROPERTY_ATTRIBUTE_DONTDELETE));
}

bool PathArgument(CefRefPtr<CefV8Value> value, std::string* utf8) {
  CefString string = value->GetStringValue();
  // The test runs on the UTF-16 text with its full length, so an embedded U+0000 is seen. On
  // false, utf8 is left untouched.
  const std::u16string& text = string.ToString16();
  if (text.find(u'\0') != std::u16string::npos) return false;
  cef_string_utf16_to_utf8(text.data(), text.size(), utf8);
  return true;
}
