/*
 * Ties the renderer process callbacks to the life of the runtime. Creation of the render thread
 * builds the command line and starts the runtime; the extension is registered only if the runtime
 * is running by then, so that callback has to come later. Released contexts and uncaught
 * exceptions are both handled by way of the Environment that belongs to the context.
 */
#include "src/corvane_app.h"

#include "src/corvane_extension.h"
#include "src/environment.h"
#include "src/runtime.h"

#include <uv.h>

#include <climits>
#include <string>

namespace {

// The running executable as an absolute path; the given program when the
// system cannot say.
CefString ExecutablePath(const CefString& program) {
  std::string buffer(PATH_MAX, '\0');
  size_t size = buffer.size();
  if (uv_exepath(&buffer[0], &size) != 0 || size == 0) return program;
  // uv_exepath sets size to the path's length without the terminator. Without this cut the string
  // would keep its zero padding up to PATH_MAX.
  buffer.resize(size);
  return buffer;
}

}  // namespace

CorvaneApp::~CorvaneApp() { TearDownRuntime(this); }

void CorvaneApp::OnRenderThreadCreated(CefRefPtr<CefListValue>) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->SetProgram(ExecutablePath(CefCommandLine::GetGlobalCommandLine()->GetProgram()));
  // The hook gets the same object that is passed on below, so an override can still change it
  // before the runtime starts.
  OnCommandLineReady(command_line);
  if (!RuntimeStarted()) InitializeRuntime(this, command_line);
}

void CorvaneApp::OnWebKitInitialized() {
  if (RuntimeStarted()) RegisterCorvaneExtension();
}

void CorvaneApp::OnContextReleased(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                   CefRefPtr<CefV8Context> context) {
  ReleaseEnvironment(context);
}

void CorvaneApp::OnUncaughtException(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                     CefRefPtr<CefV8Context> context,
                                     CefRefPtr<CefV8Exception> exception,
                                     CefRefPtr<CefV8StackTrace>) {
  // A listener that throws would come straight back here; its exception is
  // reported like any other but not handed to the listeners again.
  static bool emitting = false;
  if (emitting) return;
  CefRefPtr<Environment> environment = FindEnvironment(context);
  // A context without an Environment or process object has no listeners to tell.
  if (!environment || !environment->process_object()) return;
  CefRefPtr<CefV8Value> process = environment->process_object();
  CefRefPtr<CefV8Value> emit = process->GetValue("emit");
  if (!emit || !emit->IsFunction()) return;
  emitting = true;
  emit->ExecuteFunction(process, {CefV8Value::CreateString("uncaughtException"),
                                  CefV8Value::CreateString(exception->GetMessage())});
  emitting = false;
}

void CorvaneApp::OnCommandLineReady(CefRefPtr<CefCommandLine>) {}
