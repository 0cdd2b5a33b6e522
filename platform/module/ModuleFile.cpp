/*
 * Wraps the dynamic loader: the handle that OpenModule returns is what ModuleSymbol searches,
 * while ModuleBaseOf starts from a plain address.
 */
#include "platform/module/ModuleFile.h"

#include <dlfcn.h>

namespace hlv::platform {

void* OpenModule(const std::string& path, std::string& error) {
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    // Reading dlerror clears it, so the text is fetched once and kept.
    const char* text = dlerror();
    error = text ? text : "cannot be loaded";
  }
  return module;
}

void* ModuleSymbol(void* module, const char* name) { return module ? dlsym(module, name) : nullptr; }

const void* ModuleBaseOf(const void* address) {
  Dl_info info{};
  return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

}  // namespace hlv::platform
