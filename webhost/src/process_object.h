// The process object of a page: versions, the gate to the bindings and the
// process functions. Environment::Start and the bootstrap complete it.
#pragma once

#include "cef/cef_v8.h"

class Environment;

// Makes a new process object in context (which must be entered).
CefRefPtr<CefV8Value> SetupProcessObject(CefRefPtr<Environment> environment,
                                         CefRefPtr<CefV8Context> context);
