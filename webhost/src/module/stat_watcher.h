// StatWatcher, the fs binding's class that polls one path's status at a
// fixed interval (fs.watchFile). Each reported change calls the instance's
// onchange(current stats, previous stats, status); stop() calls its onstop
// first.
#pragma once

#include "cef/cef_v8.h"

// A new "StatWatcher" class function of the current context, for the fs
// binding's exports.
CefRefPtr<CefV8Value> CreateStatWatcherClass();
