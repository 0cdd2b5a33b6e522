#include <wx/dynlib.h>
#include <wx/log.h>

#include <mutex>

#include "helvar/Core.h"
#include "helvar/Log.h"

namespace Helvar {
namespace {

// EGL is opened at its first question, not at start: only the 3D modes and
// the boot animation ask, and opening it costs the start a few milliseconds.
// Kept until the process ends.
struct EglLoader {
  std::once_flag opened;
  wxDynamicLibrary library;
  void* (*getProcAddress)(const char*) = nullptr;
};
EglLoader* loader = nullptr;

// Any thread: the boot animation's asks beside the UI thread.
void OpenEgl(EglLoader& egl) {
  // A missing library is no failure: the callers fall back.
  wxLogNull quiet;
  if (egl.library.Load("libEGL.so.1", wxDL_VERBATIM | wxDL_NOW | wxDL_QUIET))
    egl.getProcAddress = reinterpret_cast<void* (*)(const char*)>(egl.library.GetSymbol("eglGetProcAddress"));
}

}  // namespace

bool DynamicLibraryManager::Initial() {
  Log& log = Log::GetInstance();
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Initializing dynamic library manager...");
  if (loader) {
    log.Message(LOG::WARNING, Log::TAG_CORE, L"Dynamic library manager already initialized.");
    return true;
  }
  loader = new (std::nothrow) EglLoader;
  if (!loader) {
    log.Message(LOG::ERROR, Log::TAG_CORE, L"Dynamic library manager not initialized.");
    return false;
  }
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Dynamic library manager initialized.");
  return true;
}

void DynamicLibraryManager::Cleanup() {
  Log::GetInstance().Message(LOG::INFORMATION, Log::TAG_CORE, L"Cleaning up dynamic library manager...");
}

void* DynamicLibraryManager::GetEglProcAddress(const char* name) {
  if (!loader || !name) return nullptr;
  std::call_once(loader->opened, OpenEgl, *loader);
  return loader->getProcAddress ? loader->getProcAddress(name) : nullptr;
}

}  // namespace Helvar
