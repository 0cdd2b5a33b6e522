// Element access in the web host's engine: a 1 MiB read and write sweep
// over a buffer (b[i], answered by its indexed interceptor), over an object
// whose interceptor only answers 0 or takes the value (the floor that
// indexed access through an interceptor sets: the engine leaves compiled
// code for native code on every access) and over a Uint8Array (the engine's
// own elements, what the reference runtime's buffers are). Beside them,
// word sweeps shaped as the library's readUInt32LE and writeUInt32LE, whose
// byte accesses are getAt and setAt calls (four native calls a word): over
// an object whose getAt and setAt are empty native functions (that floor)
// and over a Uint8Array. All run in one context of one engine, so their
// ratios hold whatever the load.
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
void ReturnZero(const v8::FunctionCallbackInfo<v8::Value>& info) { info.GetReturnValue().Set(0); }
void DoNothing(const v8::FunctionCallbackInfo<v8::Value>&) {}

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
    v8::Local<v8::Object> calls = v8::Object::New(isolate);
    Set(calls, "getAt", v8::Function::New(context, ReturnZero).ToLocalChecked());
    Set(calls, "setAt", v8::Function::New(context, DoNothing).ToLocalChecked());
    Set(global, "calls", calls);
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
    // The library's word reads and writes, their byte accesses spelt as the
    // object takes them.
    const std::string get_typed = "typed[i], typed[i + 1], typed[i + 2], typed[i + 3]";
    const std::string get_calls = "calls.getAt(i), calls.getAt(i + 1), calls.getAt(i + 2), calls.getAt(i + 3)";
    for (const auto& [name, gets] : {std::pair{"typed", get_typed}, std::pair{"calls", get_calls}}) {
      Eval("function word(a, b, c, d) { return ((a | (b << 8) | (c << 16)) + d * 0x1000000); }");
      Eval("function read_words_" + std::string(name) + "() { var sum = 0; for (var i = 0; i + 4 <= " + size +
           "; i += 4) sum = (sum + word(" + gets + ")) | 0; return sum; }");
    }
    Eval("function write_words_typed() { for (var i = 0; i + 4 <= " + size + "; i += 4) { var v = i * 7;"
         " typed[i] = v; typed[i + 1] = v >>> 8; typed[i + 2] = v >>> 16; typed[i + 3] = v >>> 24; } }");
    Eval("function write_words_calls() { for (var i = 0; i + 4 <= " + size + "; i += 4) { var v = i * 7;"
         " calls.setAt(i, v); calls.setAt(i + 1, v >>> 8); calls.setAt(i + 2, v >>> 16);"
         " calls.setAt(i + 3, v >>> 24); } }");
  }
  void Eval(const std::string& code) {
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    if (!context_->Eval(code, result, exception)) std::abort();
  }

 private:
  void Set(v8::Local<v8::Object> owner, const char* name, v8::Local<v8::Object> value) {
    v8::Isolate* isolate = renderer_.isolate();
    owner->Set(isolate->GetCurrentContext(), v8::String::NewFromUtf8(isolate, name).ToLocalChecked(), value)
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
BENCHMARK_CAPTURE(Sweep, read_words_native_call_floor, "read_words_calls()")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, read_words_Uint8Array, "read_words_typed()")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, write_words_native_call_floor, "write_words_calls()")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, write_words_Uint8Array, "write_words_typed()")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
