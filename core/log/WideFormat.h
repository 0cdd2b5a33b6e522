#pragma once
// Windows-style wide formats as callers and plug-ins pass them, turned into
// formats that glibc's vswprintf understands.
#include <string>

namespace Helvar {

// %s and %c take wide arguments (become %ls, %lc); %S, %hs, %C and %hc take
// narrow ones (become %s, %c); %p prints 16 upper-case hex digits; %ls and
// %lc are kept. Everything else is copied unchanged.
void RewriteWideFormat(const wchar_t* format, std::wstring& out);

}  // namespace Helvar
