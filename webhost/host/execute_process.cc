// The process entry of the layer: only the renderer process type exists.
#include "cef/cef_app.h"
#include "cef/cef_command_line.h"
#include "host/page_host.h"

#include <cstdio>

int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application, void*) {
  CefInitializeGlobalCommandLine(args.argc, args.argv);
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine()->Copy();
  std::string type = command_line->GetSwitchValue("type").ToString();
  // Without a type this would be the browser process, which lives elsewhere.
  if (type.empty()) return -1;
  if (application) application->OnBeforeCommandLineProcessing(type, command_line);
  if (type != "renderer") {
    std::fprintf(stderr, "webhost: unsupported process type \"%s\"\n", type.c_str());
    return 1;
  }
  PageHost host(application, PageHostOptions::FromCommandLine(command_line));
  return host.Run();
}
