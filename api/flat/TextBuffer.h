#pragma once
// The caller-buffer protocol of the flat functions that return text.
#include <cstddef>
#include <cstdint>

namespace Helvar {

// Null buffer: length + 1. Size 0: 0. A text that fits is copied with its
// zero and its length returned; a longer one is cut to size - 1 units and a
// zero, and `size` returned, so a result equal to the size means "cut".
std::uint32_t CopyToBuffer(const wchar_t* text, std::size_t length, std::uint32_t size, wchar_t* buffer);

}  // namespace Helvar
