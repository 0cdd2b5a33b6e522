// The script side of a page's window: timers, console, document, location,
// close and the unload event, built in each page context around a few
// native functions of the page host.
#pragma once

// A function expression. Called with this = the global object and one
// argument, an object holding the natives:
//   setTimer(callback, delay, repeat) -> id, clearTimer(id),
//   print(stream, text) (1 stdout, 2 stderr), close(), navigate(url),
//   and the strings url and title.
// It answers a function that returns the page's unload listeners (the
// onunload handler last) for the host to call one by one.
extern const char kWindowScript[];
