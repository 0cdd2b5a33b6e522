// The script side of a page's window: timers, console, document, location,
// close and the DOMContentLoaded, load and unload events, built in each page
// context around a few native functions of the page host.
#pragma once

#include "cef/cef_v8.h"

#include <string>

// A function expression. Called with this = the global object and one
// argument, an object holding the natives:
//   setTimer(callback, delay, repeat) -> id, clearTimer(id),
//   print(stream, text) (1 stdout, 2 stderr), close(), navigate(url),
//   and the strings url and title.
// It answers a function eventCalls(type) that returns the calls delivering
// one event of that type ("DOMContentLoaded", "load", "unload") to the
// page's listeners, in order, for the host to make one by one.
extern const char kWindowScript[];

// Builds the window in context (entered meanwhile) around natives, a handler
// answering the native functions by name. Answers the eventCalls function,
// or null when the script failed.
CefRefPtr<CefV8Value> InstallWindowScript(CefRefPtr<CefV8Context> context,
                                          CefRefPtr<CefV8Handler> natives, const std::string& url,
                                          const std::string& title);
