// The script extension "v8/Corvane": every page context gets a getter cvjs
// on its global object; the first read runs the native init(), which builds
// the page's Environment and process object and runs the bootstrap.
#pragma once

#include "cef/cef_v8.h"

// The native init() behind the getter. Failures throw in the page:
// "Corvane not initialized.", "Invalid request source.", "Failed to
// evaluate cv.js." or "Failed to create cvjs object.".
class InitHandler : public CefV8Handler {
 public:
  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override;
  IMPLEMENT_STATIC_REFCOUNTING();
};

// Registers the extension (before the first context is made).
bool RegisterCorvaneExtension();
