// The natives of a window whose script runs but whose world stands still:
// print writes to standard output or error, timers get ids and never fire,
// close and navigate do nothing. For tests and benchmarks that drive the
// renderer's tasks themselves.
#pragma once

#include "cef/cef_v8.h"

#include <cstdio>

class InertWindowNatives : public CefV8Handler {
 public:
  bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString&) override {
    if (name == "setTimer") {
      retval = CefV8Value::CreateInt(++timers_);
    } else if (name == "print" && arguments.size() == 2) {
      std::fprintf(arguments[0]->GetIntValue() == 2 ? stderr : stdout, "%s\n",
                   arguments[1]->GetStringValue().ToString().c_str());
    }
    return true;
  }

 private:
  int timers_ = 0;
  IMPLEMENT_REFCOUNTING(InertWindowNatives);
};
