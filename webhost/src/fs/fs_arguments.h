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

// A file position: a number 0 <= p < 2^53 is that byte offset, a fraction
// truncated toward zero; anything else (-1, null, undefined, a string, a
// negative) is -1, the file's current position. Absent arguments too.
int64_t PositionAt(const CefV8ValueList& arguments, size_t index);

// An offset or length into a buffer, as IndexOr (src/buffer/index_argument.h)
// reads it: fractions truncated, numeric strings as their numbers, fallback
// for absent arguments and values that are no number.
uint32_t IndexAt(const CefV8ValueList& arguments, size_t index, uint32_t fallback);
