#pragma once
// Shared modules opened by absolute path (or a system library by its
// soname) with their symbols kept local, for programs that only read a
// module's exports.
#include <string>

namespace hlv::platform {

// Loads the module at `path` (or the system library of that soname) with
// every symbol resolved now. Null, with the loader's own text in `error`,
// when it does not load. The module stays loaded for the life of the
// process: code it registered may still run.
void* OpenModule(const std::string& path, std::string& error);

// The address of an exported symbol, null when the module has none.
void* ModuleSymbol(void* module, const char* name);

// The base address of the loaded module that holds `address` (a module's
// instance handle), or null.
const void* ModuleBaseOf(const void* address);

}  // namespace hlv::platform
