#include "src/corvane_app.h"

#include "src/runtime.h"

CorvaneApp::~CorvaneApp() { TearDownRuntime(this); }

void CorvaneApp::OnRenderThreadCreated(CefRefPtr<CefListValue>) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->SetProgram(CefCommandLine::GetGlobalCommandLine()->GetProgram());
  OnCommandLineReady(command_line);
  if (!RuntimeStarted()) InitializeRuntime(this, command_line);
}

void CorvaneApp::OnCommandLineReady(CefRefPtr<CefCommandLine>) {}
