// The headless page host of a renderer process: one isolate, the renderer
// thread's loop and task queue, one frame per --url with one context per
// page. It runs a .js page as one script, or the script elements of an
// .html page in order, and offers the window those pages use (timers,
// console, document.title, location, close, the DOMContentLoaded, load and
// unload events).
//
// It ends on window.close(), when nothing is left to do (no timers, tasks or
// outstanding work), or at the time-out (exit code 124). An uncaught
// exception is reported on stderr and makes the exit code 1 unless
// allow_uncaught is set; so does a page or script that cannot be read.
#pragma once

#include "cef/cef_app.h"
#include "cef/cef_command_line.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int kPageHostTimeoutExitCode = 124;

struct PageHostOptions {
  std::vector<std::string> urls;  // one frame each, loaded in this order
  int64_t timeout_ms = 0;         // 0: no time limit
  std::string js_flags;
  bool allow_uncaught = false;

  // Reads --url (repeatable), --timeout-ms, --js-flags and --allow-uncaught.
  static PageHostOptions FromCommandLine(CefRefPtr<CefCommandLine> command_line);
};

class PageHost {
 public:
  PageHost(CefRefPtr<CefApp> app, PageHostOptions options);
  ~PageHost();
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;

  // Runs the pages to the end and answers the process exit code.
  int Run();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};
