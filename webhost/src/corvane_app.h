// The application object of the renderer process: starts the runtime once
// the renderer thread exists, offers the cvjs extension to pages, drops a
// page's Environment with its context and hands uncaught exceptions to the
// page's process object. Tears the runtime down when it goes.
#pragma once

#include "cef/cef_app.h"
#include "cef/cef_command_line.h"

class CorvaneApp : public CefApp, public CefRenderProcessHandler {
 public:
  ~CorvaneApp() override;

  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

  // Makes a command line with the host program (its absolute path), offers
  // it to OnCommandLineReady and starts the runtime (once per process).
  void OnRenderThreadCreated(CefRefPtr<CefListValue> extra_info) override;
  // Registers the extension "v8/Corvane" when the runtime has started.
  void OnWebKitInitialized() override;
  void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override;
  // Calls process.emit('uncaughtException', message) of the page, if any.
  void OnUncaughtException(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefV8Context> context, CefRefPtr<CefV8Exception> exception,
                           CefRefPtr<CefV8StackTrace> stack_trace) override;

  // The command line the runtime is about to be started with.
  virtual void OnCommandLineReady(CefRefPtr<CefCommandLine> command_line);

  IMPLEMENT_REFCOUNTING(CorvaneApp);
};
