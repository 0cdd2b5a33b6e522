// The application object of the renderer process: starts the runtime once
// the renderer thread exists and tears it down when it goes.
#pragma once

#include "cef/cef_app.h"
#include "cef/cef_command_line.h"

class CorvaneApp : public CefApp, public CefRenderProcessHandler {
 public:
  ~CorvaneApp() override;

  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

  // Makes a command line with the host program, offers it to
  // OnCommandLineReady and starts the runtime (once per process) with it.
  void OnRenderThreadCreated(CefRefPtr<CefListValue> extra_info) override;

  // The command line the runtime is about to be started with.
  virtual void OnCommandLineReady(CefRefPtr<CefCommandLine> command_line);

  IMPLEMENT_REFCOUNTING(CorvaneApp);
};
