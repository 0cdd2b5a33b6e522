// Page-host start-up: from nothing to the first script line of a page
// (which closes the window at once), beside a bare isolate, context and
// script as the reference.
#include "host/page_host.h"

#include <benchmark/benchmark.h>
#include <libplatform/libplatform.h>
#include <v8.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::string FirstLinePage() {
  static const std::string url = [] {
    char pattern[] = "/tmp/webhost-bench-XXXXXX";
    std::string folder = mkdtemp(pattern);
    std::ofstream(folder + "/close.js") << "window.close();\n";
    return "file://" + folder + "/close.js";
  }();
  return url;
}

void BM_PageHostStartToFirstLine(benchmark::State& state) {
  PageHostOptions options;
  options.urls = {FirstLinePage()};
  for (auto _ : state) {
    PageHost host(nullptr, options);
    benchmark::DoNotOptimize(host.Run());
  }
}
BENCHMARK(BM_PageHostStartToFirstLine)->Unit(benchmark::kMillisecond);

// The floor under it: an isolate, a context and a one-line script.
void BM_ReferenceBareIsolateScript(benchmark::State& state) {
  { PageHost warm_up(nullptr, PageHostOptions()); }  // V8 set up once per process
  std::unique_ptr<v8::ArrayBuffer::Allocator> allocator(
      v8::ArrayBuffer::Allocator::NewDefaultAllocator());
  for (auto _ : state) {
    v8::Isolate::CreateParams params;
    params.array_buffer_allocator = allocator.get();
    v8::Isolate* isolate = v8::Isolate::New(params);
    {
      v8::Isolate::Scope isolate_scope(isolate);
      v8::HandleScope scope(isolate);
      v8::Local<v8::Context> context = v8::Context::New(isolate);
      v8::Context::Scope context_scope(context);
      v8::Local<v8::Script> script =
          v8::Script::Compile(context, v8::String::NewFromUtf8Literal(isolate, "1 + 1"))
              .ToLocalChecked();
      benchmark::DoNotOptimize(script->Run(context));
    }
    isolate->Dispose();
  }
}
BENCHMARK(BM_ReferenceBareIsolateScript)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
