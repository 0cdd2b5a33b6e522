// Element access in the web host's engine: a 1 MiB read and write sweep
// over a buffer (b[i], answered by its indexed interceptor), over an object
// whose interceptor only answers 0 or takes the value (the floor that
// indexed access through an interceptor sets: the engine leaves compiled
// code for native code on every access) and over a Uint8Array (the engine's
// own elements, what the reference runtime's buffers are). All three run
// in one context of one engine, so their ratios hold whatever the load.
#include "cef/renderer_thread.h"
#include "src/buffer/buffer_object.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kSize = 1 << 20;

class SweepFrame : public CefFrame {
 public:
  CefString GetURL() override { return "file:///tmp/indexed_access_bench.html"; }
  int64_t GetIdentifier() override { return 1; }
  IMPLEMENT_REFCOUNTING(SweepFrame);
};

void AnswerZero(uint32_t, const v8::PropertyCallbackInfo<v8::Value>& info) { info.GetReturnValue().Set(0); }
void TakeValue(uint32_t, v8::Local<v8::Value> value, const v8::PropertyCallbackInfo<v8::Value>& info) {
  info.GetReturnValue().Set(value);
}

// One context holding `buffer`, `floor` and `typed` (kSize elements each)
// and their sweep functions, for the whole run.
class Sweeps {
 public:
  Sweeps() : renderer_("", nullptr) {
    context_ = renderer_.CreateContext(new SweepFrame);
    context_->Enter();
    v8::Isolate* isolate = renderer_.isolate();
    v8::HandleScope scope(isolate);
    v8::Local<v8::Context> context = isolate->GetCurrentContext();
    v8::Local<v8::Object> global = context->Global();
    v8::Local<v8::ObjectTemplate> floor = v8::ObjectTemplate::New(isolate);
    floor->SetHandler(v8::IndexedPropertyHandlerConfiguration(AnswerZero, TakeValue));
    v8::Local<v8::Object> buffer;
    if (!NewBufferObject(isolate, context, ByteBlock::Allocate(kSize, true)).ToLocal(&buffer)) std::abort();
    Set(global, "buffer", buffer);
    Set(global, "floor", floor->NewInstance(context).ToLocalChecked());
    const std::string size = std::to_string(kSize);
    Eval("var typed = new Uint8Array(" + size + ");");
    // A read and a write function of its own for each object: one function
    // seeing all three would be compiled for none of them.
    for (const char* name : {"buffer", "floor", "typed"}) {
      Eval("function read_" + std::string(name) + "() { var sum = 0; for (var i = 0; i < " + size +
           "; ++i) sum = (sum + " + name + "[i]) | 0; return sum; }");
      Eval("function write_" + std::string(name) + "() { for (var i = 0; i < " + size + "; ++i) " + name +
           "[i] = i; }");
    }
  }
  void Eval(const std::string& code) {
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    if (!context_->Eval(code, result, exception)) std::abort();
  }

 private:
  void Set(v8::Local<v8::Object> global, const char* name, v8::Local<v8::Object> value) {
    v8::Isolate* isolate = renderer_.isolate();
    global->Set(isolate->GetCurrentContext(), v8::String::NewFromUtf8(isolate, name).ToLocalChecked(), value)
        .Check();
  }

  RendererThread renderer_;
  CefRefPtr<CefV8Context> context_;
};

Sweeps& TheSweeps() {
  static Sweeps* sweeps = new Sweeps;
  return *sweeps;
}

void Sweep(benchmark::State& state, const char* code) {
  TheSweeps().Eval(code);  // warm-up: compiled before it counts
  for (auto _ : state) TheSweeps().Eval(code);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
}

BENCHMARK_CAPTURE(Sweep, read_buffer, "read_buffer()")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, read_interceptor_floor, "read_floor()")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, read_Uint8Array, "read_typed()")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, write_buffer, "write_buffer()")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, write_interceptor_floor, "write_floor()")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, write_Uint8Array, "write_typed()")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
