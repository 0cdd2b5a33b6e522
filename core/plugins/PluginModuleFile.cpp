#include "PluginModuleFile.h"

#include <wx/dynlib.h>

#include "core/crash/CrashReporter.h"
#include "platform/Names.h"

namespace Helvar::plugins {

wxString ModuleFileName() { return hlv::platform::names::kPluginModule; }

wxString ModuleFileIn(const wxString& folder) { return folder + "/" + ModuleFileName(); }

void* LoadModuleFile(const wxString& path) {
  wxDynamicLibrary library;
  // Without wxDL_GLOBAL the module's symbols stay local (RTLD_LOCAL), so two
  // plug-ins never resolve each other's.
  if (!library.Load(path, wxDL_NOW | wxDL_VERBATIM | wxDL_QUIET)) return nullptr;
  // A module's start-up code may have put in crash handlers of its own.
  CrashReporter::ReassertHandlers();
  return reinterpret_cast<void*>(library.Detach());
}

void UnloadModuleFile(void* library) {
  if (library) wxDynamicLibrary::Unload(reinterpret_cast<wxDllType>(library));
}

void* FindExportAddress(void* library, const char* name) {
  return library ? wxDynamicLibrary::RawGetSymbol(reinterpret_cast<wxDllType>(library), name) : nullptr;
}

}  // namespace Helvar::plugins
