// Argument checks of the fs binding's functions. Each check answers false
// after setting exception to its fixed message, so a function chains them
// in its fixed order:
//   if (!NeedCount(a, 2, "...", e) || !NeedString(a, 0, "...", e)) return;
#pragma once

#include "cef/cef_v8.h"

#include <cstddef>
#include <cstdint>
#include <string>

bool NeedCount(const CefV8ValueList& arguments, size_t count, const char* message,
               CefString& exception);
bool NeedInt(const CefV8ValueList& arguments, size_t index, const char* message,
             CefString& exception);
bool NeedUInt(const CefV8ValueList& arguments, size_t index, const char* message,
              CefString& exception);
bool NeedString(const CefV8ValueList& arguments, size_t index, const char* message,
                CefString& exception);
bool NeedNumber(const CefV8ValueList& arguments, size_t index, const char* message,
                CefString& exception);

// A checked string argument as a UTF-8 path; *refused is set when it holds
// U+0000 (the operation must not act on the shorter path).
std::string PathAt(const CefV8ValueList& arguments, size_t index, bool* refused);

// A file position: an integral number 0 <= p < 2^53 is that byte offset;
// anything else (-1, null, undefined, a non-number, a fraction, a
// negative) is -1, the file's current position. Absent arguments too.
int64_t PositionAt(const CefV8ValueList& arguments, size_t index);

// The unsigned 32-bit value of an argument that passes IsInt, else
// fallback (absent arguments too).
uint32_t UIntOr(const CefV8ValueList& arguments, size_t index, uint32_t fallback);
