// The process entry of the browser-engine layer. A sub-process hands its
// arguments and application object to CefExecuteProcess, which runs the
// process type named by --type and answers its exit code.
#pragma once

#include "cef/cef_base.h"
#include "cef/cef_frame.h"
#include "cef/cef_v8.h"

class CefCommandLine;

class CefMainArgs {
 public:
  CefMainArgs(int argc, char** argv) : argc(argc), argv(argv) {}
  int argc;
  char** argv;
};

// Events of a renderer process; every call comes on the renderer thread.
class CefRenderProcessHandler : public virtual CefBase {
 public:
  // The renderer thread and its isolate exist; no context yet.
  virtual void OnRenderThreadCreated(CefRefPtr<CefListValue> extra_info) { (void)extra_info; }
  // Extensions must be registered here, before the first context.
  virtual void OnWebKitInitialized() {}
  virtual void OnBrowserCreated(CefRefPtr<CefBrowser> browser) { (void)browser; }
  virtual void OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) { (void)browser; }
  // Answer true to cancel the navigation to url.
  virtual bool OnBeforeNavigation(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                  const CefString& url) {
    (void)browser, (void)frame, (void)url;
    return false;
  }
  virtual void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefRefPtr<CefV8Context> context) {
    (void)browser, (void)frame, (void)context;
  }
  // The context is still valid during this call and invalid afterwards.
  virtual void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                 CefRefPtr<CefV8Context> context) {
    (void)browser, (void)frame, (void)context;
  }
  virtual void OnUncaughtException(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefV8Context> context,
                                   CefRefPtr<CefV8Exception> exception,
                                   CefRefPtr<CefV8StackTrace> stack_trace) {
    (void)browser, (void)frame, (void)context, (void)exception, (void)stack_trace;
  }
};

class CefApp : public virtual CefBase {
 public:
  // The command line before the process uses it; may be changed here.
  virtual void OnBeforeCommandLineProcessing(const CefString& process_type,
                                             CefRefPtr<CefCommandLine> command_line) {
    (void)process_type, (void)command_line;
  }
  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

// Runs the sub-process that --type names and answers its exit code; without
// --type (a browser process) answers -1 at once. windows_sandbox_info is
// unused here.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application,
                      void* windows_sandbox_info);
