#pragma once
// The module context handed to a plug-in's DllRegisterModule together with
// the two folder texts it borrows. Once a module accepted it, it lives as
// long as the process (the module keeps pointing at it and is never
// unloaded).
#include <string>

#include <wx/string.h>

#include "helvar/ModuleContext.h"

namespace Helvar::plugins {

struct PluginContext {
  PluginContext(const wxString& folder, const wxString& config)
      : folderText(folder.ToStdWstring()), configText(config.ToStdWstring()),
        context(folderText.c_str(), configText.c_str()) {}

  const std::wstring folderText;
  const std::wstring configText;
  ModuleContext context;
};

}  // namespace Helvar::plugins
