/*
 * Copies text into a caller's buffer, cutting it when it does not fit.
 */
#include "flat/TextBuffer.h"

#include <cwchar>

namespace Helvar {

std::uint32_t CopyToBuffer(const wchar_t* text, std::size_t length, std::uint32_t size, wchar_t* buffer) {
  if (!buffer) return static_cast<std::uint32_t>(length + 1);
  if (size == 0) return 0;
  if (length < size) {
    // The zero comes from the text itself, so text[length] must be readable and zero.
    std::wmemcpy(buffer, text, length + 1);
    return static_cast<std::uint32_t>(length);
  }
  std::wmemcpy(buffer, text, size - 1);
  buffer[size - 1] = L'\0';
  return size;
}

}  // namespace Helvar
