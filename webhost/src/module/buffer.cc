// The "buffer" binding: the native half of the library's Buffer class.
// Buffers are script objects carrying a ByteBlock (buffer_object.h); this
// file makes them and views of them, and gives the prototype its slice and
// write methods per encoding, copy, and the exports their compare, fill,
// search and float/double access. Every offset is checked against the block
// before a byte is read or written.
#include "cef/impl/v8_impl.h"
#include "src/binding_method.h"
#include "src/buffer/buffer_object.h"
#include "src/buffer/index_argument.h"
#include "src/buffer/string_bytes.h"
#include "src/buffer/substring_search.h"
#include "src/environment.h"
#include "src/errors.h"
#include "src/module_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr char kNotABuffer[] = "Argument must be a Buffer";
constexpr char kNotAString[] = "Argument must be a string";
constexpr char kOutOfRange[] = "Out of range index";
constexpr char kInvalidHex[] = "Invalid hex string";
// Calls the library module never makes (missing or wrong-typed arguments).
constexpr char kBadArgument[] = "Bad argument.";

constexpr int32_t kMaxLength = static_cast<int32_t>(ByteBlock::kMaxSize);
constexpr int32_t kStringMaxLength = 0x0FFFFFF0;

typedef CefRefPtr<CefV8Value> Value;
typedef CefV8ValueList Arguments;

// An index argument as IndexOr reads it; fallback when absent.
size_t IndexArgument(const Arguments& arguments, size_t i, uint32_t fallback) {
  return i < arguments.size() ? IndexOr(arguments[i], fallback) : fallback;
}

// A signed offset: from the start when v >= 0, from the end when negative.
size_t RelativeIndex(int64_t v, size_t length) {
  if (v >= 0) return std::min(static_cast<size_t>(v), length);
  const uint64_t back = static_cast<uint64_t>(-v);
  return back < length ? length - back : 0;
}

// A signed offset argument (see OffsetOr) placed in length bytes; INT64_MAX
// as fallback stands for the end.
size_t RelativeArgument(const Arguments& arguments, size_t i, size_t length, int64_t fallback) {
  return RelativeIndex(i < arguments.size() ? OffsetOr(arguments[i], fallback) : fallback, length);
}

// Whether width bytes at offset lie inside size bytes (no overflow).
bool Fits(size_t offset, size_t width, size_t size) { return offset <= size && width <= size - offset; }

CefString TextOf(const Value& value) { return value->GetStringValue(); }

// --- bindingObj: buffers and views -----------------------------------------

void CreateBuffer(Value, const Arguments& arguments, Value& retval, CefString& exception) {
  if (arguments.size() != 1) return SetStaticException(kBadArgument, exception);
  const size_t size = IndexOr(arguments[0], 0);
  if (size == 0) return WrapByteBlock(ByteBlock::Empty(), retval);
  CefRefPtr<Environment> environment = CurrentEnvironment();
  bool zeroed = !environment || environment->zero_fill_flag() == 0;
  if (environment) environment->set_zero_fill_flag(0);
  WrapByteBlock(ByteBlock::Allocate(size, zeroed), retval);
}

// The zero-fill flag as script sees it through bindingObj.flags[0].
class BufferFlagsAccessor : public CefV8Accessor {
 public:
  bool Get(const CefString&, const Value, Value& retval, CefString&) override {
    if (CefRefPtr<Environment> environment = CurrentEnvironment()) {
      environment->flags_array()->SetValue(0, CefV8Value::CreateInt(environment->zero_fill_flag()));
      retval = environment->flags_array();
    }
    return true;
  }
  bool Set(const CefString&, const Value, const Value value, CefString&) override {
    CefRefPtr<Environment> environment = CurrentEnvironment();
    Value first = value && value->IsObject() ? value->GetValue(0) : nullptr;
    if (environment && first) environment->set_zero_fill_flag(first->GetIntValue());
    return true;
  }
  IMPLEMENT_STATIC_REFCOUNTING();
};

// --- prototype: slices, writes, copy ----------------------------------------

// The encode and decode methods are called for every toString and write of
// a buffer, so they take their arguments from V8 directly instead of through
// the engine layer's wrapped values (about a microsecond per call). They keep
// the layer's rules: nothing happens once the context is released, numbers
// count as indexes when 32-bit integers, a failure throws an Error with the
// message.
typedef v8::FunctionCallbackInfo<v8::Value> CallInfo;

// The current context of a direct call; false once it was released.
bool LiveContext(const CallInfo& info, v8::Local<v8::Context>* context) {
  *context = info.GetIsolate()->GetCurrentContext();
  const cef_impl::ContextState* state = cef_impl::BorrowedStateOf(*context);
  return state && state->valid;
}

void Throw(const CallInfo& info, const char* message) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::String> text;
  if (v8::String::NewFromUtf8(isolate, message).ToLocal(&text))
    isolate->ThrowException(v8::Exception::Error(text));
}

// IndexArgument for a direct call.
size_t IndexArgument(const CallInfo& info, int i, uint32_t fallback) {
  return i < info.Length() ? IndexOr(info.GetIsolate(), info[i], fallback) : fallback;
}

CefString TextOf(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  return cef_impl::FromV8String(isolate, value);
}

bool IsSevenBit(const uint8_t* bytes, size_t size) {
  uint64_t any = 0;
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, bytes + i, sizeof(word));
    any |= word;
  }
  for (; i < size; ++i) any |= bytes[i];
  return (any & 0x8080808080808080ull) == 0;
}

// Text made here for a script string that V8 takes over without a copy.
// The engine is told of the memory while the string holds it, so that
// dropped texts count toward its next collection.
class MallocedText : public v8::String::ExternalOneByteStringResource {
 public:
  MallocedText(v8::Isolate* isolate, char* text, size_t length)
      : isolate_(isolate), text_(text), length_(length) {
    isolate_->AdjustAmountOfExternalAllocatedMemory(static_cast<int64_t>(length_));
  }
  ~MallocedText() override {
    std::free(text_);
    isolate_->AdjustAmountOfExternalAllocatedMemory(-static_cast<int64_t>(length_));
  }
  const char* data() const override { return text_; }
  size_t length() const override { return length_; }

 private:
  v8::Isolate* isolate_;
  char* text_;
  size_t length_;
};

// From about this many characters on, the engine would put its copy of the
// text in a large-object page of its own, mapped and faulted in for every
// string and unmapped only when a collection finds it dead.
constexpr size_t kLargeTextMin = 128 * 1024 - 64;
// Text up to this length is joined from pieces below kLargeTextMin, which
// live in the engine's young generation and are recycled with it (a later
// read of single characters flattens the string once). Longer text is
// handed over as it is: pieces of it would crowd the young generation out.
constexpr size_t kJoinedTextMax = 1024 * 1024;

// HEX or BASE64 text of bytes (length characters), written straight into
// memory the string takes over.
v8::MaybeLocal<v8::String> NewExternalAsciiString(v8::Isolate* isolate, Encoding encoding,
                                                  const uint8_t* bytes, size_t size, size_t length) {
  char* text = static_cast<char*>(std::malloc(length));
  if (!text) return v8::MaybeLocal<v8::String>();
  DecodeToAscii(encoding, bytes, size, reinterpret_cast<uint8_t*>(text));
  auto* resource = new MallocedText(isolate, text, length);
  v8::MaybeLocal<v8::String> string = v8::String::NewExternalOneByte(isolate, resource);
  if (string.IsEmpty()) delete resource;
  return string;
}

// HEX and BASE64 text, written one byte a character into a buffer V8 copies
// (a piece at a time above kLargeTextMin), or handed over when very long.
v8::MaybeLocal<v8::String> NewAsciiString(v8::Isolate* isolate, Encoding encoding,
                                          const uint8_t* bytes, size_t size) {
  const size_t length = DecodedLengthBound(encoding, size);
  if (length > kJoinedTextMax) return NewExternalAsciiString(isolate, encoding, bytes, size, length);
  // Whole base64 quanta per piece, so that only the last piece is padded.
  const size_t piece_bytes = encoding == HEX ? kLargeTextMin / 2 : kLargeTextMin / 4 * 3;
  std::unique_ptr<uint8_t[]> text(new uint8_t[std::min(length, kLargeTextMin) + 1]);
  v8::Local<v8::String> joined;
  size_t at = 0;
  do {
    const size_t n = std::min(piece_bytes, size - at);
    const size_t written = DecodeToAscii(encoding, bytes + at, n, text.get());
    v8::Local<v8::String> piece;
    if (!v8::String::NewFromOneByte(isolate, text.get(), v8::NewStringType::kNormal, static_cast<int>(written))
             .ToLocal(&piece))
      return v8::MaybeLocal<v8::String>();
    joined = joined.IsEmpty() ? piece : v8::String::Concat(isolate, joined, piece);
    if (joined.IsEmpty()) return v8::MaybeLocal<v8::String>();
    at += n;
  } while (at < size);
  return joined;
}

// DecodeBytes as a script string. Bytes that decode to themselves (binary
// always, ASCII and UTF-8 when all are seven-bit) go into the string as they
// are, and so do UCS2 units at an even address (little-endian hosts), without
// the UTF-16 copy in between.
v8::MaybeLocal<v8::String> NewDecodedString(v8::Isolate* isolate, Encoding encoding,
                                            const uint8_t* bytes, size_t size) {
  const bool identity =
      encoding == BINARY || ((encoding == ASCII || encoding == UTF8) && IsSevenBit(bytes, size));
  if (identity)
    return v8::String::NewFromOneByte(isolate, bytes, v8::NewStringType::kNormal, static_cast<int>(size));
  if (encoding == HEX || encoding == BASE64) return NewAsciiString(isolate, encoding, bytes, size);
  const bool aligned_units = encoding == UCS2 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ &&
                             reinterpret_cast<uintptr_t>(bytes) % alignof(uint16_t) == 0;
  if (aligned_units)
    return v8::String::NewFromTwoByte(isolate, reinterpret_cast<const uint16_t*>(bytes),
                                      v8::NewStringType::kNormal, static_cast<int>(size / 2));
  const std::u16string text = DecodeBytes(encoding, bytes, size);
  return v8::String::NewFromTwoByte(isolate, reinterpret_cast<const uint16_t*>(text.data()),
                                    v8::NewStringType::kNormal, static_cast<int>(text.size()));
}

// The characters of a script string that holds only Latin-1 ones, one byte
// each; null when V8 does not know it to be such a string.
std::unique_ptr<uint8_t[]> Latin1Of(v8::Isolate* isolate, v8::Local<v8::String> text) {
  if (!text->IsOneByte()) return nullptr;
  const int length = text->Length();
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[static_cast<size_t>(length) + 1]);
  text->WriteOneByte(isolate, bytes.get(), 0, length, v8::String::NO_NULL_TERMINATION);
  return bytes;
}

// The bytes of a direct call's receiver. False when the context was
// released (the call does nothing) or when the receiver is not a buffer
// (thrown).
bool ReceiverBytes(const CallInfo& info, BufferBytes* bytes) {
  // BytesOf finds nothing once the context is gone; only then is the
  // context looked at, to tell the two apart.
  if (BytesOf(info.This(), bytes)) return true;
  v8::Local<v8::Context> context;
  if (LiveContext(info, &context)) Throw(info, kNotABuffer);
  return false;
}

template <Encoding encoding>
void Slice(const CallInfo& info) {
  BufferBytes bytes;
  if (!ReceiverBytes(info, &bytes)) return;
  v8::Isolate* isolate = info.GetIsolate();
  const size_t size = bytes.size;
  const size_t start = IndexArgument(info, 0, 0);
  if (start > size) return Throw(info, kOutOfRange);
  const size_t end = IndexArgument(info, 1, size);
  if (end > size || end < start) return Throw(info, kOutOfRange);
  // Text longer than a script string may be gives no result (the library
  // reports "toString failed").
  if (DecodedLengthBound(encoding, end - start) > static_cast<size_t>(kStringMaxLength)) return;
  v8::Local<v8::String> result;
  if (NewDecodedString(isolate, encoding, bytes.data + start, end - start).ToLocal(&result))
    info.GetReturnValue().Set(result);
}

template <Encoding encoding>
void Write(const CallInfo& info) {
  BufferBytes bytes;
  if (!ReceiverBytes(info, &bytes)) return;
  v8::Isolate* isolate = info.GetIsolate();
  if (info.Length() < 1 || !info[0]->IsString()) return Throw(info, kNotAString);
  const v8::Local<v8::String> string = info[0].As<v8::String>();
  const size_t length = static_cast<size_t>(string->Length());
  if (encoding == HEX && length % 2 != 0) return Throw(info, kInvalidHex);
  const size_t offset = IndexArgument(info, 1, 0);
  if (offset > bytes.size) return Throw(info, kOutOfRange);
  const size_t budget = std::min(bytes.size - offset, IndexArgument(info, 2, UINT32_MAX));
  size_t written = 0;
  if (budget > 0 && length > 0) {
    uint8_t* dest = bytes.data + offset;
    if (std::unique_ptr<uint8_t[]> latin1 = Latin1Of(isolate, string)) {
      written = WriteEncoded(encoding, latin1.get(), length, dest, budget);
    } else {
      const CefString text = TextOf(isolate, string);
      written = WriteEncoded(encoding, text.c_str(), text.length(), dest, budget);
    }
  }
  info.GetReturnValue().Set(static_cast<uint32_t>(written));
}

// getAt and setAt stand in for element access in the library's readers and
// writers (four calls for a readUInt32LE), so they are direct calls too. An
// index that is no unsigned 32-bit integer, or one past the end, reads
// nothing and stores nothing; so does a receiver that is no buffer, and so
// does every call once the context is gone (BytesOf finds nothing then).
void GetAt(const CallInfo& info) {
  BufferBytes bytes;
  if (info.Length() < 1 || !info[0]->IsUint32() ||
      !BytesOf(info.This(), &bytes))
    return;
  const uint32_t index = info[0].As<v8::Uint32>()->Value();
  if (index < bytes.size) info.GetReturnValue().Set(static_cast<uint32_t>(bytes.data[index]));
}

void SetAt(const CallInfo& info) {
  BufferBytes bytes;
  if (info.Length() < 1 || !info[0]->IsUint32() ||
      !BytesOf(info.This(), &bytes))
    return;
  const uint32_t index = info[0].As<v8::Uint32>()->Value();
  if (index < bytes.size) bytes.data[index] = info.Length() > 1 ? ByteOf(info.GetIsolate(), info[1]) : 0;
}

// RelativeArgument for a direct call.
size_t RelativeArgument(const CallInfo& info, int i, size_t length, int64_t fallback) {
  return RelativeIndex(i < info.Length() ? OffsetOr(info.GetIsolate(), info[i], fallback) : fallback, length);
}

// Every small buffer the library makes is a view of its pool, and every
// slice a view, so subarray is a direct call.
void Subarray(const CallInfo& info) {
  BufferBytes bytes;
  if (!ReceiverBytes(info, &bytes)) return;
  const size_t start = RelativeArgument(info, 0, bytes.size, 0);
  const size_t end = RelativeArgument(info, 1, bytes.size, INT64_MAX);
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Object> view;
  if (NewBufferView(isolate, isolate->GetCurrentContext(), info.This(), start, end > start ? end - start : 0)
          .ToLocal(&view))
    info.GetReturnValue().Set(view);
}

// Puts a function of the current context calling body on owner as a plain
// property, as SetMethod does for layer bindings.
void SetDirectMethod(const Value& owner, const char* name, v8::FunctionCallback body) {
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::TryCatch try_catch(isolate);
  try_catch.SetVerbose(true);
  v8::Local<v8::Function> function;
  v8::Local<v8::String> key = v8::String::NewFromUtf8(isolate, name).ToLocalChecked();
  if (!v8::Function::New(context, body).ToLocal(&function)) return;
  function->SetName(key);
  cef_impl::UnwrapValue(isolate, owner).As<v8::Object>()->Set(context, key, function).IsJust();
}

// Buffer.concat copies every part, so copy is a direct call too.
void Copy(const CallInfo& info) {
  v8::Local<v8::Context> context;
  if (!LiveContext(info, &context)) return;
  BufferBytes source, target;
  if (info.Length() < 1 || !BytesOf(info.This(), &source) || !BytesOf(info[0], &target))
    return Throw(info, kNotABuffer);
  const size_t target_start = IndexArgument(info, 1, 0);
  if (target_start > target.size) return Throw(info, kOutOfRange);
  const size_t source_start = IndexArgument(info, 2, 0);
  if (source_start > source.size) return Throw(info, kOutOfRange);
  const size_t source_end = IndexArgument(info, 3, source.size);
  if (source_end > source.size || source_end < source_start) return Throw(info, kOutOfRange);
  const size_t n = std::min(source_end - source_start, target.size - target_start);
  // The two may be views of one block.
  if (n > 0) std::memmove(target.data + target_start, source.data + source_start, n);
  info.GetReturnValue().Set(static_cast<uint32_t>(n));
}

void SetupBufferJS(Value, const Arguments& arguments, Value&, CefString& exception) {
  if (arguments.size() < 2 || !arguments[0]->IsObject() || !arguments[1]->IsObject())
    return SetStaticException(kBadArgument, exception);
  CefRefPtr<Environment> environment = CurrentEnvironment();
  if (!environment) return SetStaticException(kBadArgument, exception);
  const Value& proto = arguments[0];
  const Value& binding = arguments[1];
  environment->set_buffer_prototype(proto);
  // The slice and write methods of each encoding, in the order script sees.
  static constexpr struct {
    const char* name;
    v8::FunctionCallback body;
  } kCodecMethods[] = {
      {"asciiSlice", Slice<ASCII>},  {"base64Slice", Slice<BASE64>}, {"binarySlice", Slice<BINARY>},
      {"hexSlice", Slice<HEX>},      {"ucs2Slice", Slice<UCS2>},     {"utf8Slice", Slice<UTF8>},
      {"asciiWrite", Write<ASCII>},  {"base64Write", Write<BASE64>}, {"binaryWrite", Write<BINARY>},
      {"hexWrite", Write<HEX>},      {"ucs2Write", Write<UCS2>},     {"utf8Write", Write<UTF8>},
  };
  for (const auto& method : kCodecMethods) SetDirectMethod(proto, method.name, method.body);
  SetDirectMethod(proto, "copy", Copy);
  SetMethod(binding, "createBuffer", Binding<CreateBuffer>());
  SetDirectMethod(binding, "subarray", Subarray);
  SetDirectMethod(binding, "setAt", SetAt);
  SetDirectMethod(binding, "getAt", GetAt);
  static BufferFlagsAccessor flags_accessor;
  binding->SetValue("flags", CefV8Value::CreateObject(&flags_accessor), V8_PROPERTY_ATTRIBUTE_NONE);
}

// --- exports: strings, compare, fill, search --------------------------------

// StringBytes(text).Encode(encoding) for the common case of Latin-1 text in
// a byte encoding: binary and ASCII keep each character's low byte and UTF-8
// of seven-bit text is the text itself, so the bytes come straight out of
// the script string. Null when the case does not apply (the caller then
// takes the general path).
CefRefPtr<ByteBlock> EncodeOneByte(v8::Isolate* isolate, v8::Local<v8::String> text, Encoding encoding) {
  if ((encoding != BINARY && encoding != ASCII && encoding != UTF8) || !text->IsOneByte()) return nullptr;
  const int length = text->Length();
  if (length == 0) return nullptr;
  CefRefPtr<ByteBlock> block = ByteBlock::Allocate(static_cast<size_t>(length), false);
  if (!block) return nullptr;
  text->WriteOneByte(isolate, block->data(), 0, length, v8::String::NO_NULL_TERMINATION);
  if (encoding == UTF8 && !IsSevenBit(block->data(), block->size())) return nullptr;
  return block;
}

void CreateFromString(const CallInfo& info) {
  v8::Local<v8::Context> context;
  if (!LiveContext(info, &context)) return;
  v8::Isolate* isolate = info.GetIsolate();
  if (info.Length() < 2 || !info[0]->IsString() || !info[1]->IsString()) return Throw(info, kBadArgument);
  const CefString name = TextOf(isolate, info[1]);
  Encoding encoding = ParseEncoding(name.c_str(), name.length());
  const v8::Local<v8::String> text = info[0].As<v8::String>();
  CefRefPtr<ByteBlock> block = EncodeOneByte(isolate, text, encoding);
  if (!block && encoding == HEX && text->IsOneByte()) {
    // Long hex text is read in slices, never copied whole.
    block = EncodeHexInSlices(static_cast<size_t>(text->Length()),
                              [isolate, text](size_t start, size_t count, uint8_t* out) {
                                text->WriteOneByte(isolate, out, static_cast<int>(start),
                                                   static_cast<int>(count),
                                                   v8::String::NO_NULL_TERMINATION);
                              });
  }
  if (!block) {
    if (std::unique_ptr<uint8_t[]> latin1 = Latin1Of(isolate, text))
      block = EncodeLatin1(encoding, latin1.get(), static_cast<size_t>(text->Length()));
    else
      block = StringBytes(TextOf(isolate, text)).Encode(encoding);
  }
  v8::Local<v8::Object> buffer;
  if (NewBufferObject(isolate, context, block).ToLocal(&buffer)) info.GetReturnValue().Set(buffer);
}

void ByteLengthUtf8(Value, const Arguments& arguments, Value& retval, CefString& exception) {
  if (arguments.empty() || !arguments[0]->IsString()) return SetStaticException(kBadArgument, exception);
  const CefString text = TextOf(arguments[0]);
  retval = CefV8Value::CreateUInt(static_cast<uint32_t>(EncodedSize(UTF8, text.c_str(), text.length())));
}

void Compare(Value, const Arguments& arguments, Value& retval, CefString& exception) {
  ByteBlock* a = arguments.size() < 2 ? nullptr : BlockOf(arguments[0]);
  ByteBlock* b = arguments.size() < 2 ? nullptr : BlockOf(arguments[1]);
  if (!a || !b) return SetStaticException(kNotABuffer, exception);
  const size_t common = std::min(a->size(), b->size());
  int order = common > 0 ? std::memcmp(a->data(), b->data(), common) : 0;
  if (order == 0) order = a->size() < b->size() ? -1 : a->size() > b->size() ? 1 : 0;
  retval = CefV8Value::CreateInt(order < 0 ? -1 : order > 0 ? 1 : 0);
}

void Fill(Value, const Arguments& arguments, Value&, CefString& exception) {
  if (arguments.size() < 4) return SetStaticException(kBadArgument, exception);
  ByteBlock* block = BlockOf(arguments[0]);
  if (!block) return SetStaticException(kNotABuffer, exception);
  const size_t start = IndexArgument(arguments, 2, 0);
  const size_t end = IndexArgument(arguments, 3, 0);
  if (end > block->size()) return SetStaticException(kOutOfRange, exception);
  // An empty or reversed range has nothing to fill.
  if (start >= end) return;
  uint8_t* at = block->data() + start;
  const size_t length = end - start;
  if (arguments[1]->IsInt()) {
    std::memset(at, static_cast<uint8_t>(arguments[1]->GetUIntValue()), length);
    return;
  }
  const CefString text = arguments[1]->IsString() ? TextOf(arguments[1]) : CefString();
  size_t filled = WriteUtf8(text.c_str(), text.length(), at, length);
  if (filled == 0) return;
  // Doubling copies: log(length) calls, never overlapping.
  while (filled < length) {
    size_t chunk = std::min(filled, length - filled);
    std::memcpy(at + filled, at, chunk);
    filled += chunk;
  }
}

// The haystack start of the search functions: a signed offset, see
// RelativeIndex.
size_t SearchStart(const Arguments& arguments, size_t length) {
  return RelativeArgument(arguments, 2, length, 0);
}

Encoding SearchEncoding(const Arguments& arguments) {
  if (arguments.size() < 4) return UTF8;
  const CefString name = TextOf(arguments[3]);
  return ParseEncoding(name.c_str(), name.length());
}

// First match of needle in haystack at or after start (bytes), or -1; UCS2
// searches whole 16-bit units.
int32_t IndexOf(const ByteBlock& haystack, const uint8_t* needle, size_t needle_size, size_t start,
                Encoding encoding) {
  const size_t length = haystack.size();
  if (needle_size == 0 || length == 0 || needle_size > length - start) return -1;
  size_t found;
  if (encoding == UCS2) {
    if (length - start < 2 || needle_size < 2) return -1;
    found = SearchUnits(haystack.data(), length / 2, needle, needle_size / 2, start / 2);
    if (found != kNotFound) found *= 2;
  } else {
    found = SearchBytes(haystack.data(), length, needle, needle_size, start);
  }
  return found == kNotFound ? -1 : static_cast<int32_t>(found);
}

void IndexOfBuffer(Value, const Arguments& arguments, Value& retval, CefString& exception) {
  if (arguments.size() < 3) return SetStaticException(kBadArgument, exception);
  ByteBlock* haystack = BlockOf(arguments[0]);
  ByteBlock* needle = BlockOf(arguments[1]);
  if (!haystack || !needle) return SetStaticException(kNotABuffer, exception);
  const size_t start = SearchStart(arguments, haystack->size());
  retval = CefV8Value::CreateInt(
      IndexOf(*haystack, needle->data(), needle->size(), start, SearchEncoding(arguments)));
}

void IndexOfString(Value, const Arguments& arguments, Value& retval, CefString& exception) {
  if (arguments.size() < 3) return SetStaticException(kBadArgument, exception);
  ByteBlock* haystack = BlockOf(arguments[0]);
  if (!haystack) return SetStaticException(kNotABuffer, exception);
  const Encoding encoding = SearchEncoding(arguments);
  CefRefPtr<ByteBlock> needle = StringBytes(TextOf(arguments[1])).Encode(encoding);
  const size_t start = SearchStart(arguments, haystack->size());
  retval = CefV8Value::CreateInt(IndexOf(*haystack, needle->data(), needle->size(), start, encoding));
}

void IndexOfNumber(Value, const Arguments& arguments, Value& retval, CefString& exception) {
  if (arguments.size() < 3) return SetStaticException(kBadArgument, exception);
  ByteBlock* haystack = BlockOf(arguments[0]);
  if (!haystack) return SetStaticException(kNotABuffer, exception);
  const uint8_t needle = ByteOf(arguments[1]);
  const size_t start = SearchStart(arguments, haystack->size());
  int32_t found = -1;
  if (start < haystack->size()) {
    const void* hit = std::memchr(haystack->data() + start, needle, haystack->size() - start);
    if (hit) found = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - haystack->data());
  }
  retval = CefV8Value::CreateInt(found);
}

// --- exports: float and double access ---------------------------------------

template <typename T>
void StoreOrdered(T value, bool big_endian, uint8_t* at) {
  uint8_t raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  if (big_endian) std::reverse(raw, raw + sizeof(T));
  std::memcpy(at, raw, sizeof(T));
}

template <typename T>
T LoadOrdered(const uint8_t* at, bool big_endian) {
  uint8_t raw[sizeof(T)];
  std::memcpy(raw, at, sizeof(T));
  if (big_endian) std::reverse(raw, raw + sizeof(T));
  T value;
  std::memcpy(&value, raw, sizeof(T));
  return value;
}

// Round to nearest single, with the infinities a finite double too large for
// a single rounds to (a plain cast is undefined there).
float ToSingle(double value) {
  constexpr double kOverflow = 3.4028235677973366e38;  // FLT_MAX plus half its last step
  if (std::isfinite(value) && std::fabs(value) >= kOverflow)
    return std::signbit(value) ? -HUGE_VALF : HUGE_VALF;
  return static_cast<float>(value);
}

template <typename T, bool big_endian>
void ReadNumber(Value, const Arguments& arguments, Value& retval, CefString& exception) {
  if (arguments.size() < 2) return SetStaticException(kBadArgument, exception);
  ByteBlock* block = BlockOf(arguments[0]);
  if (!block) return SetStaticException(kNotABuffer, exception);
  const size_t offset = IndexArgument(arguments, 1, 0);
  if (!Fits(offset, sizeof(T), block->size())) return SetStaticException(kOutOfRange, exception);
  retval = CefV8Value::CreateDouble(LoadOrdered<T>(block->data() + offset, big_endian));
}

template <typename T, bool big_endian>
void WriteNumber(Value, const Arguments& arguments, Value& retval, CefString& exception) {
  if (arguments.size() < 3) return SetStaticException(kBadArgument, exception);
  ByteBlock* block = BlockOf(arguments[0]);
  if (!block) return SetStaticException(kNotABuffer, exception);
  const double value = arguments[1]->GetDoubleValue();
  const size_t offset = IndexArgument(arguments, 2, 0);
  if (!Fits(offset, sizeof(T), block->size())) return SetStaticException(kOutOfRange, exception);
  if (sizeof(T) == sizeof(float))
    StoreOrdered(ToSingle(value), big_endian, block->data() + offset);
  else
    StoreOrdered(value, big_endian, block->data() + offset);
  retval = CefV8Value::CreateUInt(sizeof(T));
}

void InitializeBufferBinding(Value& exports, Environment*, CefRefPtr<CefV8Context>, void*) {
  exports = CefV8Value::CreateObject(nullptr);
  SetConstant(exports, "kMaxLength", CefV8Value::CreateInt(kMaxLength));
  SetConstant(exports, "kStringMaxLength", CefV8Value::CreateInt(kStringMaxLength));
  SetMethod(exports, "setupBufferJS", Binding<SetupBufferJS>());
  SetDirectMethod(exports, "createFromString", CreateFromString);
  SetMethod(exports, "byteLengthUtf8", Binding<ByteLengthUtf8>());
  SetMethod(exports, "compare", Binding<Compare>());
  SetMethod(exports, "fill", Binding<Fill>());
  SetMethod(exports, "indexOfBuffer", Binding<IndexOfBuffer>());
  SetMethod(exports, "indexOfNumber", Binding<IndexOfNumber>());
  SetMethod(exports, "indexOfString", Binding<IndexOfString>());
  SetMethod(exports, "readDoubleBE", Binding<ReadNumber<double, true>>());
  SetMethod(exports, "readDoubleLE", Binding<ReadNumber<double, false>>());
  SetMethod(exports, "readFloatBE", Binding<ReadNumber<float, true>>());
  SetMethod(exports, "readFloatLE", Binding<ReadNumber<float, false>>());
  SetMethod(exports, "writeDoubleBE", Binding<WriteNumber<double, true>>());
  SetMethod(exports, "writeDoubleLE", Binding<WriteNumber<double, false>>());
  SetMethod(exports, "writeFloatBE", Binding<WriteNumber<float, true>>());
  SetMethod(exports, "writeFloatLE", Binding<WriteNumber<float, false>>());
}

}  // namespace

HLV_MODULE_CONTEXT_AWARE_BUILTIN(buffer, InitializeBufferBinding)
