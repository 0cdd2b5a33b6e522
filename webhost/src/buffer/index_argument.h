// How the bindings read the sizes, offsets and indexes that the library
// modules hand down unchecked. A finite number counts truncated toward zero
// and a string counts as the number it spells, as the reference runtime
// reads them, so that new Buffer(1.5) or slice(0, 10 / 3) mean one byte and
// three bytes, never "the default" (the whole rest of a shared pool).
// NaN and every other value read as absent.
#pragma once

#include "cef/cef_v8.h"

#include <cstddef>
#include <cstdint>

#include <v8.h>

// An unsigned index of a buffer or file call: the truncated number when it
// lies in [0, 2^32); a negative 32-bit integer as its unsigned reading, and
// anything further out as 0xFFFFFFFF, both of which every range check
// refuses; fallback when the value is absent or reads as absent.
uint32_t IndexOr(CefRefPtr<CefV8Value> value, uint32_t fallback);
uint32_t IndexOr(v8::Isolate* isolate, v8::Local<v8::Value> value, uint32_t fallback);

// A signed offset (negative counts from the end): the truncated number,
// infinities and numbers beyond 64 bits clamped; fallback when absent.
int64_t OffsetOr(CefRefPtr<CefV8Value> value, int64_t fallback);
int64_t OffsetOr(v8::Isolate* isolate, v8::Local<v8::Value> value, int64_t fallback);

// A byte stored through b[i] = v or setAt: the number modulo 256 after
// truncation; 0 for NaN, infinities and values that are neither numbers
// nor strings.
uint8_t ByteOf(CefRefPtr<CefV8Value> value);
uint8_t ByteOf(v8::Isolate* isolate, v8::Local<v8::Value> value);
