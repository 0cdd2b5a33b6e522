// Buffer objects: the script objects that carry a ByteBlock as user data.
// They answer indexed access (b[i]) through an interceptor: reads in range
// give the byte, reads past the end fall through to ordinary properties,
// every indexed assignment is taken (bytes past the end are ignored). Their
// one own property is the read-only "length".
#pragma once

#include "cef/cef_v8.h"
#include "src/buffer/byte_block.h"

#include <v8.h>

// A new buffer object over block in the current context, stored in retval.
// Leaves retval alone when block is null. The object holds one reference.
void WrapByteBlock(CefRefPtr<ByteBlock> block, CefRefPtr<CefV8Value>& retval);

// The block of a buffer object; null for anything else (no object, no user
// data, user data of another kind).
ByteBlock* BlockOf(CefRefPtr<CefV8Value> value);

// The same two as V8 values of context, for the binding's hot paths, which
// skip wrapping every value for the engine layer. NewBufferObject is empty
// when block is null or context is gone; the block pointer BlockOf gives is
// owned by the object and lives as long as the value does.
v8::MaybeLocal<v8::Object> NewBufferObject(v8::Isolate* isolate, v8::Local<v8::Context> context,
                                           CefRefPtr<ByteBlock> block);
ByteBlock* BlockOf(v8::Isolate* isolate, v8::Local<v8::Context> context, v8::Local<v8::Value> value);

// A buffer object over bytes [offset, offset + length) of the buffer of,
// which must hold them, sharing its memory and keeping it alive. It has no
// block of its own until BlockOf asks for one: making a view costs no
// native allocation. Empty when of is no buffer or context is gone.
v8::MaybeLocal<v8::Object> NewBufferView(v8::Isolate* isolate, v8::Local<v8::Context> context,
                                         v8::Local<v8::Object> of, size_t offset, size_t length);

// The bytes a buffer object shows, for paths that read or write them during
// the call and keep nothing: unlike BlockOf it gives a view no block. The
// pointer stays good while the object lives. False for anything but a
// buffer, and for every value once its context is gone.
struct BufferBytes {
  uint8_t* data;
  size_t size;
};
bool BytesOf(v8::Local<v8::Value> value, BufferBytes* bytes);

// Byte access shared by the interceptor and the binding's getAt/setAt. Get
// gives null when index is past the end; Set ignores such an index and
// stores value as ByteOf (index_argument.h) reads it.
CefRefPtr<CefV8Value> GetByte(ByteBlock* block, uint32_t index);
void SetByte(ByteBlock* block, uint32_t index, CefRefPtr<CefV8Value> value);
