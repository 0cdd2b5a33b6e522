// The library module texts embedded at build time (generated from the
// packaged release by the natives pipeline of this folder's CMakeLists).
#pragma once

#include <cstddef>

struct NativeSource {
  const char* id;
  size_t id_length;
  // ASCII text of source_length characters.
  const char* source;
  size_t source_length;
};

// In the order the natives binding defines them; the last entry has a null
// id. Static storage: the texts live as long as the program.
extern const NativeSource kNativeSources[];
