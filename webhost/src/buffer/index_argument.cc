#include "src/buffer/index_argument.h"

#include "cef/impl/v8_impl.h"

#include <cmath>

namespace {

constexpr double kTwoTo31 = 2147483648.0;
constexpr double kTwoTo32 = 4294967296.0;
constexpr double kOffsetLimit = 4611686018427387904.0;  // 2^62: any clamp far past a buffer will do
constexpr uint32_t kRefused = 0xFFFFFFFF;

// ToNumber of a string, as script would give it ("" is 0, " 0x10 " is 16,
// "1e3" is 1000, anything else NaN).
double NumberOfString(v8::Isolate* isolate, v8::Local<v8::Value> text) {
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  double number;
  if (context.IsEmpty() || !text->NumberValue(context).To(&number)) return NAN;
  return number;
}

// The number a value stands for; NaN for values that stand for none.
double NumberOf(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value->IsNumber()) return value.As<v8::Number>()->Value();
  if (value->IsString()) return NumberOfString(isolate, value);
  return NAN;
}

double NumberOf(const CefRefPtr<CefV8Value>& value) {
  if (!value) return NAN;
  if (value->IsDouble()) return value->GetDoubleValue();
  if (!value->IsString()) return NAN;
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  v8::HandleScope scope(isolate);
  return NumberOfString(isolate, cef_impl::UnwrapValue(isolate, value));
}

uint32_t IndexOfNumber(double number, uint32_t fallback) {
  if (!std::isfinite(number)) return fallback;
  const double whole = std::trunc(number);
  if (whole >= 0 && whole < kTwoTo32) return static_cast<uint32_t>(whole);
  if (whole < 0 && whole >= -kTwoTo31) return static_cast<uint32_t>(static_cast<int32_t>(whole));
  return kRefused;
}

}  // namespace

uint32_t IndexOr(CefRefPtr<CefV8Value> value, uint32_t fallback) {
  return IndexOfNumber(NumberOf(value), fallback);
}

uint32_t IndexOr(v8::Isolate* isolate, v8::Local<v8::Value> value, uint32_t fallback) {
  return IndexOfNumber(NumberOf(isolate, value), fallback);
}

namespace {

int64_t OffsetOfNumber(double number, int64_t fallback) {
  if (std::isnan(number)) return fallback;
  return static_cast<int64_t>(std::trunc(std::fmax(-kOffsetLimit, std::fmin(kOffsetLimit, number))));
}

}  // namespace

int64_t OffsetOr(CefRefPtr<CefV8Value> value, int64_t fallback) {
  return OffsetOfNumber(NumberOf(value), fallback);
}

int64_t OffsetOr(v8::Isolate* isolate, v8::Local<v8::Value> value, int64_t fallback) {
  return OffsetOfNumber(NumberOf(isolate, value), fallback);
}

namespace {

uint8_t ByteOfNumber(double number) {
  if (!std::isfinite(number)) return 0;
  double low = std::fmod(std::trunc(number), 256.0);
  if (low < 0) low += 256.0;
  return static_cast<uint8_t>(low);
}

}  // namespace

uint8_t ByteOf(CefRefPtr<CefV8Value> value) { return ByteOfNumber(NumberOf(value)); }

uint8_t ByteOf(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  // Small integers, the common case, keep their low byte (two's complement
  // is the modulo for negatives too).
  if (value->IsInt32()) return static_cast<uint8_t>(value.As<v8::Int32>()->Value());
  return ByteOfNumber(NumberOf(isolate, value));
}
