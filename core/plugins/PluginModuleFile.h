#pragma once
// Loading a plug-in's module file and finding its exports. Modules load by
// absolute path with their symbols kept local to them.
#include <wx/string.h>

namespace Helvar::plugins {

// "addon64.so".
wxString ModuleFileName();
// "<folder>/addon64.so".
wxString ModuleFileIn(const wxString& folder);
// The module's handle, or null when it does not load.
void* LoadModuleFile(const wxString& path);
// Only for modules whose code never ran beyond their information record.
void UnloadModuleFile(void* library);
void* FindExportAddress(void* library, const char* name);

template <class Function>
Function FindExport(void* library, const char* name) {
  return reinterpret_cast<Function>(FindExportAddress(library, name));
}

}  // namespace Helvar::plugins
