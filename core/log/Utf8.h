#pragma once
// Wide text to UTF-8 without the process locale: log lines are bytes on a
// file descriptor and must not depend on setlocale.
#include <cstddef>
#include <string>

namespace Helvar {

// Appends `text` as UTF-8. Code points that are not Unicode scalar values
// (surrogates, beyond U+10FFFF) become U+FFFD.
void AppendUtf8(const wchar_t* text, std::size_t length, std::string& out);

}  // namespace Helvar
