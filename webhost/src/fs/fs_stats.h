// Stat results as script sees them: objects made by the stats constructor
// the page's fs module handed over (FSInitialize).
#pragma once

#include "cef/cef_v8.h"

#include <uv.h>

class Environment;

// Milliseconds of a libuv time: whole milliseconds, the nanoseconds below
// a millisecond dropped.
double TimeToMilliseconds(const uv_timespec_t& time);

// `new statsConstructor(dev, mode, nlink, uid, gid, rdev, undefined, ino,
// size, undefined, atime, mtime, ctime, birthtime)` in the current context;
// null when the page has no stats constructor yet or the call failed.
CefRefPtr<CefV8Value> NewStatsObject(Environment* environment, const uv_stat_t& stat);
