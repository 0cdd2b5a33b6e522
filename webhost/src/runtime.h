// The runtime's process-wide state, started once per renderer process when
// the renderer thread exists: the default loop, the loop thread, the
// host's command line and the module registry. Renderer thread only.
#pragma once

#include "cef/cef_base.h"
#include "cef/cef_command_line.h"

#include <uv.h>

class CefApp;
class LoopThread;

// Starts the runtime for application: makes the default loop ready,
// creates the loop thread (once), keeps a copy of command_line and
// registers the built-in bindings. False (nothing started) without a
// command line.
bool InitializeRuntime(CefApp* application, CefRefPtr<CefCommandLine> command_line);
// Tears the runtime down when application is the one that started it:
// empties the module lists, destroys the loop thread and clears the rest.
// Any other application changes nothing.
void TearDownRuntime(CefApp* application);

bool RuntimeStarted();
// The copy of the command line given at start (null before).
CefRefPtr<CefCommandLine> RuntimeCommandLine();
// The default loop (null before start), for synchronous file calls.
uv_loop_t* RuntimeDefaultLoop();
// The default loop's time in milliseconds when the program started.
double RuntimeStartTime();
