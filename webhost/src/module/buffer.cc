// The "buffer" binding: the native half of the library's Buffer class.
// Buffers are script objects carrying a ByteBlock (buffer_object.h); this
// file makes them and views of them, and gives the prototype its slice and
// write methods per encoding, copy, and the exports their compare, fill,
// search and float/double access. Every offset is checked against the block
// before a byte is read or written.
#include "src/binding_method.h"
#include "src/buffer/buffer_object.h"
#include "src/buffer/string_bytes.h"
#include "src/buffer/substring_search.h"
#include "src/environment.h"
#include "src/errors.h"
#include "src/module_registry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// An index argument counts when present and a 32-bit integer; otherwise the
// default holds.
size_t IndexArgument(const Arguments& arguments, size_t i, size_t fallback) {
  if (i < arguments.size() && arguments[i]->IsUInt()) return arguments[i]->GetUIntValue();
  return fallback;
}

// A signed offset: from the start when v >= 0, from the end when negative.
size_t RelativeIndex(int32_t v, size_t length) {
  if (v >= 0) return std::min(static_cast<size_t>(v), length);
  size_t back = static_cast<size_t>(-static_cast<int64_t>(v));
  return back < length ? length - back : 0;
}

// Whether width bytes at offset lie inside size bytes (no overflow).
bool Fits(size_t offset, size_t width, size_t size) { return offset <= size && width <= size - offset; }

CefString TextOf(const Value& value) { return value->GetStringValue(); }

// --- bindingObj: buffers and views -----------------------------------------

void CreateBuffer(Value, const Arguments& arguments, Value& retval, CefString& exception) {
  if (arguments.size() != 1) return SetStaticException(kBadArgument, exception);
  size_t size = arguments[0]->GetUIntValue();
  if (size == 0) return WrapByteBlock(ByteBlock::Empty(), retval);
  CefRefPtr<Environment> environment = CurrentEnvironment();
  bool zeroed = !environment || environment->zero_fill_flag() == 0;
  if (environment) environment->set_zero_fill_flag(0);
  WrapByteBlock(ByteBlock::Allocate(size, zeroed), retval);
}

void Subarray(Value receiver, const Arguments& arguments, Value& retval, CefString& exception) {
  CefRefPtr<ByteBlock> block = BlockOf(receiver);
  if (!block) return SetStaticException(kNotABuffer, exception);
  size_t length = block->size();
  size_t start = 0, end = length;
  if (arguments.size() > 0 && arguments[0]->IsInt()) start = RelativeIndex(arguments[0]->GetIntValue(), length);
  if (arguments.size() > 1 && arguments[1]->IsInt()) end = RelativeIndex(arguments[1]->GetIntValue(), length);
  WrapByteBlock(ByteBlock::View(block, start, end > start ? end - start : 0), retval);
}

void SetAt(Value receiver, const Arguments& arguments, Value&, CefString&) {
  ByteBlock* block = BlockOf(receiver);
  if (!block || arguments.empty() || !arguments[0]->IsUInt()) return;
  SetByte(block, arguments[0]->GetUIntValue(), arguments.size() > 1 ? arguments[1] : nullptr);
}

void GetAt(Value receiver, const Arguments& arguments, Value& retval, CefString&) {
  ByteBlock* block = BlockOf(receiver);
  if (!block || arguments.empty() || !arguments[0]->IsUInt()) return;
  if (Value byte = GetByte(block, arguments[0]->GetUIntValue())) retval = byte;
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

template <Encoding encoding>
void Slice(Value receiver, const Arguments& arguments, Value& retval, CefString& exception) {
  ByteBlock* block = BlockOf(receiver);
  if (!block) return SetStaticException(kNotABuffer, exception);
  const size_t size = block->size();
  const size_t start = IndexArgument(arguments, 0, 0);
  if (start > size) return SetStaticException(kOutOfRange, exception);
  const size_t end = IndexArgument(arguments, 1, size);
  if (end > size || end < start) return SetStaticException(kOutOfRange, exception);
  // Text longer than a script string may be gives no result (the library
  // reports "toString failed").
  if (DecodedLengthBound(encoding, end - start) > static_cast<size_t>(kStringMaxLength)) return;
  retval = CefV8Value::CreateString(CefString(DecodeBytes(encoding, block->data() + start, end - start)));
}

template <Encoding encoding>
void Write(Value receiver, const Arguments& arguments, Value& retval, CefString& exception) {
  ByteBlock* block = BlockOf(receiver);
  if (!block) return SetStaticException(kNotABuffer, exception);
  if (arguments.empty() || !arguments[0]->IsString()) return SetStaticException(kNotAString, exception);
  const CefString text = TextOf(arguments[0]);
  if (encoding == HEX && text.length() % 2 != 0) return SetStaticException(kInvalidHex, exception);
  const size_t offset = IndexArgument(arguments, 1, 0);
  if (offset > block->size()) return SetStaticException(kOutOfRange, exception);
  const size_t budget = std::min(block->size() - offset, IndexArgument(arguments, 2, SIZE_MAX));
  size_t written = 0;
  if (budget > 0 && !text.empty())
    written = WriteEncoded(encoding, text.c_str(), text.length(), block->data() + offset, budget);
  retval = CefV8Value::CreateUInt(static_cast<uint32_t>(written));
}

void Copy(Value receiver, const Arguments& arguments, Value& retval, CefString& exception) {
  ByteBlock* source = BlockOf(receiver);
  ByteBlock* target = arguments.empty() ? nullptr : BlockOf(arguments[0]);
  if (!source || !target) return SetStaticException(kNotABuffer, exception);
  const size_t target_start = IndexArgument(arguments, 1, 0);
  if (target_start > target->size()) return SetStaticException(kOutOfRange, exception);
  const size_t source_start = IndexArgument(arguments, 2, 0);
  if (source_start > source->size()) return SetStaticException(kOutOfRange, exception);
  const size_t source_end = IndexArgument(arguments, 3, source->size());
  if (source_end > source->size() || source_end < source_start)
    return SetStaticException(kOutOfRange, exception);
  const size_t n = std::min(source_end - source_start, target->size() - target_start);
  // The two may be views of one block.
  if (n > 0) std::memmove(target->data() + target_start, source->data() + source_start, n);
  retval = CefV8Value::CreateUInt(static_cast<uint32_t>(n));
}

void SetupBufferJS(Value, const Arguments& arguments, Value&, CefString& exception) {
  if (arguments.size() < 2 || !arguments[0]->IsObject() || !arguments[1]->IsObject())
    return SetStaticException(kBadArgument, exception);
  CefRefPtr<Environment> environment = CurrentEnvironment();
  if (!environment) return SetStaticException(kBadArgument, exception);
  const Value& proto = arguments[0];
  const Value& binding = arguments[1];
  environment->set_buffer_prototype(proto);
  SetMethod(proto, "asciiSlice", Binding<Slice<ASCII>>());
  SetMethod(proto, "base64Slice", Binding<Slice<BASE64>>());
  SetMethod(proto, "binarySlice", Binding<Slice<BINARY>>());
  SetMethod(proto, "hexSlice", Binding<Slice<HEX>>());
  SetMethod(proto, "ucs2Slice", Binding<Slice<UCS2>>());
  SetMethod(proto, "utf8Slice", Binding<Slice<UTF8>>());
  SetMethod(proto, "asciiWrite", Binding<Write<ASCII>>());
  SetMethod(proto, "base64Write", Binding<Write<BASE64>>());
  SetMethod(proto, "binaryWrite", Binding<Write<BINARY>>());
  SetMethod(proto, "hexWrite", Binding<Write<HEX>>());
  SetMethod(proto, "ucs2Write", Binding<Write<UCS2>>());
  SetMethod(proto, "utf8Write", Binding<Write<UTF8>>());
  SetMethod(proto, "copy", Binding<Copy>());
  SetMethod(binding, "createBuffer", Binding<CreateBuffer>());
  SetMethod(binding, "subarray", Binding<Subarray>());
  SetMethod(binding, "setAt", Binding<SetAt>());
  SetMethod(binding, "getAt", Binding<GetAt>());
  static BufferFlagsAccessor flags_accessor;
  binding->SetValue("flags", CefV8Value::CreateObject(&flags_accessor), V8_PROPERTY_ATTRIBUTE_NONE);
}

// --- exports: strings, compare, fill, search --------------------------------

void CreateFromString(Value, const Arguments& arguments, Value& retval, CefString& exception) {
  if (arguments.size() < 2 || !arguments[0]->IsString() || !arguments[1]->IsString())
    return SetStaticException(kBadArgument, exception);
  const CefString name = TextOf(arguments[1]);
  Encoding encoding = ParseEncoding(name.c_str(), name.length());
  WrapByteBlock(StringBytes(TextOf(arguments[0])).Encode(encoding), retval);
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
  const size_t start = arguments[2]->GetUIntValue();
  const size_t end = arguments[3]->GetUIntValue();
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
  return RelativeIndex(arguments[2]->GetIntValue(), length);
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
  const uint8_t needle = static_cast<uint8_t>(arguments[1]->GetUIntValue());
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
  const size_t offset = arguments[1]->GetUIntValue();
  if (!Fits(offset, sizeof(T), block->size())) return SetStaticException(kOutOfRange, exception);
  retval = CefV8Value::CreateDouble(LoadOrdered<T>(block->data() + offset, big_endian));
}

template <typename T, bool big_endian>
void WriteNumber(Value, const Arguments& arguments, Value& retval, CefString& exception) {
  if (arguments.size() < 3) return SetStaticException(kBadArgument, exception);
  ByteBlock* block = BlockOf(arguments[0]);
  if (!block) return SetStaticException(kNotABuffer, exception);
  const double value = arguments[1]->GetDoubleValue();
  const size_t offset = arguments[2]->GetUIntValue();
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
  SetMethod(exports, "createFromString", Binding<CreateFromString>());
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
