/*
 * Makes FreeType libraries on a memory record whose new blocks come from calloc, and releases them
 * again.
 */
#include "FreeTypeLibrary.h"

#include FT_MODULE_H

#include <cstdlib>

namespace Helvar::UI {

namespace {

void* Allocate(FT_Memory, long size) { return std::calloc(1, static_cast<std::size_t>(size)); }
void Free(FT_Memory, void* block) { std::free(block); }
// FreeType zeroes the grown part itself where it needs to.
void* Reallocate(FT_Memory, long, long size, void* block) {
  return std::realloc(block, static_cast<std::size_t>(size));
}

// Each library keeps a pointer to this record for its whole life, so it is static. It carries no
// state of its own.
FT_MemoryRec_ ZEROING_MEMORY = {nullptr, Allocate, Free, Reallocate};

}  // namespace

FT_Library NewFreeTypeLibrary() {
  FT_Library library = nullptr;
  if (FT_New_Library(&ZEROING_MEMORY, &library) != 0) return nullptr;
  // FT_New_Library gives a library without modules, which could not open any font until the
  // defaults are added.
  FT_Add_Default_Modules(library);
  FT_Set_Default_Properties(library);
  return library;
}

void DoneFreeTypeLibrary(FT_Library library) {
  if (library) FT_Done_Library(library);
}

}  // namespace Helvar::UI
