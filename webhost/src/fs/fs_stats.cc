// The stats object is built on every stat call, so its 14 arguments go to
// the engine as V8 numbers directly: wrapping each one in a layer value first
// cost more than the constructor call itself.
#include "src/fs/fs_stats.h"

#include "cef/impl/v8_impl.h"
#include "src/environment.h"

#include <v8.h>

#include <iterator>

double TimeToMilliseconds(const uv_timespec_t& time) {
  return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_nsec / 1000000);
}

CefRefPtr<CefV8Value> NewStatsObject(Environment* environment, const uv_stat_t& stat) {
  if (!environment) return nullptr;
  CefRefPtr<CefV8Value> constructor = environment->stats_constructor();
  CefRefPtr<CefV8Value> construct = environment->construct_helper();
  if (!constructor || !construct) return nullptr;
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  v8::HandleScope scope(isolate);
  const auto unsigned32 = [isolate](uint64_t value) -> v8::Local<v8::Value> {
    return v8::Integer::NewFromUnsigned(isolate, static_cast<uint32_t>(value));
  };
  const auto number = [isolate](double value) -> v8::Local<v8::Value> {
    return v8::Number::New(isolate, value);
  };
  const v8::Local<v8::Value> undefined = v8::Undefined(isolate);
  v8::Local<v8::Value> arguments[] = {
      unsigned32(stat.st_dev),
      unsigned32(stat.st_mode),
      unsigned32(stat.st_nlink),
      unsigned32(stat.st_uid),
      unsigned32(stat.st_gid),
      unsigned32(stat.st_rdev),
      undefined,
      number(static_cast<double>(stat.st_ino)),
      number(static_cast<double>(stat.st_size)),
      undefined,
      number(TimeToMilliseconds(stat.st_atim)),
      number(TimeToMilliseconds(stat.st_mtim)),
      number(TimeToMilliseconds(stat.st_ctim)),
      number(TimeToMilliseconds(stat.st_birthtim)),
  };
  return cef_impl::ExecuteFunctionDirect(construct, constructor,
                                         static_cast<int>(std::size(arguments)), arguments);
}
