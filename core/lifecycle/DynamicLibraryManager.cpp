#include <wx/dynlib.h>
#include <wx/log.h>

#include "helvar/Core.h"
#include "helvar/Log.h"

namespace Helvar {
namespace {

// Loaded once and kept until the process ends.
struct EglLoader {
  wxDynamicLibrary library;
  void* (*getProcAddress)(const char*) = nullptr;
};
EglLoader* loader = nullptr;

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
  {
    // A missing library is no failure: the callers fall back.
    wxLogNull quiet;
    if (loader->library.Load("libEGL.so.1", wxDL_VERBATIM | wxDL_NOW | wxDL_QUIET))
      loader->getProcAddress =
          reinterpret_cast<void* (*)(const char*)>(loader->library.GetSymbol("eglGetProcAddress"));
  }
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Dynamic library manager initialized.");
  return true;
}

void DynamicLibraryManager::Cleanup() {
  Log::GetInstance().Message(LOG::INFORMATION, Log::TAG_CORE, L"Cleaning up dynamic library manager...");
}

void* DynamicLibraryManager::GetEglProcAddress(const char* name) {
  return loader && loader->getProcAddress && name ? loader->getProcAddress(name) : nullptr;
}

}  // namespace Helvar
