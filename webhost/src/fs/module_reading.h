// What the module loader uses to find and read module files: no exception,
// no stats object per probe.
#pragma once

#include "cef/cef_v8.h"

// internalModuleReadFile(path): the file's text (UTF-8, a leading
// byte-order mark skipped, up to the first zero byte), or undefined when it
// cannot be opened or read.
void InternalModuleReadFile(CefRefPtr<CefV8Value> receiver, const CefV8ValueList& arguments,
                            CefRefPtr<CefV8Value>& retval, CefString& exception);
// internalModuleStat(path): 1 for a directory, 0 for anything else, or the
// negative libuv error of the stat.
void InternalModuleStat(CefRefPtr<CefV8Value> receiver, const CefV8ValueList& arguments,
                        CefRefPtr<CefV8Value>& retval, CefString& exception);
