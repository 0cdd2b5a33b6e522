// The native functions of the process object (BindingMethod bodies).
#pragma once

#include "src/binding_method.h"

// process.binding(name) and process._linkedBinding(name).
void ProcessBinding(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&, CefString&);
void ProcessLinkedBinding(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&, CefString&);

// chdir(path) throws unless it gets exactly one argument, a string.
void ProcessChdir(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&, CefString&);
void ProcessCwd(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&, CefString&);
// umask() reads the mask; umask(integer or octal string) sets it and returns the one before.
void ProcessUmask(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&, CefString&);
// _kill(pid, signal) hands back libuv's code, so the caller in script has to check it.
void ProcessKill(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&, CefString&);
// hrtime([previous]) returns [seconds, nanoseconds].
void ProcessHrtime(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&, CefString&);
// uptime() returns seconds with a fraction, counted from RuntimeStartTime().
void ProcessUptime(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&, CefString&);
// memoryUsage() returns an object whose one field, rss, is in bytes.
void ProcessMemoryUsage(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&, CefString&);
// The members the runtime does not offer: "Not Implemented." always.
void ProcessNotImplemented(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&, CefString&);
