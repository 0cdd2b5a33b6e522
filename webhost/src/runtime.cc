/*
 * Holds the process-wide state that InitializeRuntime fills and TearDownRuntime clears. The
 * application pointer serves as both owner and started flag, and RegisterModule reads that flag to
 * choose between the linked and pending lists.
 */
#include "src/runtime.h"

#include "src/loop_thread.h"
#include "src/module_registry.h"

#include <csignal>
#include <memory>

namespace {

CefApp* g_started_by = nullptr;
CefRefPtr<CefCommandLine> g_command_line;
uv_loop_t* g_default_loop = nullptr;
std::unique_ptr<LoopThread> g_loop_thread;

// Read while static data is initialised: this first use of the default loop
// makes it, so it exists before any renderer handler runs.
const double g_start_time = static_cast<double>(uv_now(uv_default_loop()));

}  // namespace

bool InitializeRuntime(CefApp* application, CefRefPtr<CefCommandLine> command_line) {
  if (!command_line) return false;
  // A repeated start keeps the loop and its thread, but takes the new command line and makes the
  // new application the owner.
  if (!g_loop_thread) {
    g_default_loop = uv_default_loop();
    // Without a default loop the runtime cannot work, so the process aborts here.
    if (!g_default_loop) std::raise(SIGABRT);
    g_loop_thread = std::make_unique<LoopThread>();
  }
  g_command_line = command_line->Copy();
  RegisterBuiltinModules();
  g_started_by = application;
  return true;
}

void TearDownRuntime(CefApp* application) {
  // The null check matters: before a start g_started_by is null too and would match.
  if (!application || application != g_started_by) return;
  ClearModuleLists();
  g_loop_thread.reset();
  g_default_loop = nullptr;
  g_command_line = nullptr;
  g_started_by = nullptr;
}

bool RuntimeStarted() { return g_started_by != nullptr; }
CefRefPtr<CefCommandLine> RuntimeCommandLine() { return g_command_line; }
uv_loop_t* RuntimeDefaultLoop() { return g_default_loop; }
double RuntimeStartTime() { return g_start_time; }
