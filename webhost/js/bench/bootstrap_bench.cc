// Start-up of a page's runtime beside the reference node starting empty:
// the whole web host process for a page that reads cvjs and requires fs,
// with the page's own timings of the bootstrap (first page line to cvjs,
// and to fs required) as counters; in this process, from the creation of a
// page context (its window script included) to cvjs and to fs; and
// `node -e 0` of the packaged reference node. The aim is under 100 ms to
// cvjs and to fs.
#include "cef/renderer_thread.h"
#include "host/inert_window.h"
#include "host/window_script.h"
#include "src/corvane_app.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs command, answers its standard output ("" when it could not start).
std::string Output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string output;
  char chunk[4096];
  while (size_t n = fread(chunk, 1, sizeof(chunk), pipe)) output.append(chunk, n);
  pclose(pipe);
  return output;
}

double Field(const std::string& output, const std::string& name) {
  size_t at = output.find(name + "=");
  return at == std::string::npos ? -1 : std::atof(output.c_str() + at + name.size() + 1);
}

void BM_PageStartsRuntime(benchmark::State& state) {
  const std::string command = std::string("'") + HLV_WEBHOST +
                              "' --type=renderer --timeout-ms=10000 --url=file://" +
                              HLV_BOOTSTRAP_PAGE + " 2>&1";
  double cvjs_ms = 0;
  double fs_ms = 0;
  for (auto _ : state) {
    std::string output = Output(command);
    double cvjs = Field(output, "cvjs_ms");
    double fs = Field(output, "fs_ms");
    if (cvjs < 0 || fs < 0) {
      state.SkipWithError(("the page failed: " + output).c_str());
      return;
    }
    cvjs_ms += cvjs;
    fs_ms += fs;
  }
  state.counters["cvjs_ms"] = benchmark::Counter(cvjs_ms, benchmark::Counter::kAvgIterations);
  state.counters["fs_ms"] = benchmark::Counter(fs_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageStartsRuntime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

class StillFrame : public CefFrame {
 public:
  CefString GetURL() override { return kUrl; }
  int64_t GetIdentifier() override { return 1; }
  static constexpr const char* kUrl = "file:///tmp/bootstrap_bench.html";

 private:
  IMPLEMENT_REFCOUNTING(StillFrame);
};

// The window of InertWindowNatives without its printing: the bootstrap's
// greeting would go between the benchmark's lines.
class SilentWindowNatives : public InertWindowNatives {
 public:
  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object,
               const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
               CefString& exception) override {
    if (name == "print") return true;
    return InertWindowNatives::Execute(name, object, arguments, retval, exception);
  }
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// A fresh page context per iteration on one renderer (V8 is set up once per
// process, as in the host): the time from its creation to fs required, and
// to cvjs as a counter.
void BM_ContextToCvjsInProcess(benchmark::State& state) {
  CefRefPtr<CorvaneApp> app(new CorvaneApp);
  RendererThread renderer("", app.get());
  app->OnRenderThreadCreated(nullptr);
  app->OnWebKitInitialized();
  double cvjs_ms = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    CefRefPtr<CefV8Context> page =
        renderer.CreateContext(new StillFrame, [](CefRefPtr<CefV8Context> context) {
          InstallWindowScript(context, new SilentWindowNatives, StillFrame::kUrl, "");
        });
    page->Enter();
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    bool ran = page->Eval("cvjs", result, exception);
    double to_cvjs = MillisecondsSince(start);
    ran = ran && page->Eval("cvjs.require('fs')", result, exception);
    state.SetIterationTime(MillisecondsSince(start) / 1000);
    cvjs_ms += to_cvjs;
    page->Exit();
    renderer.ReleaseContext(page);
    if (!ran) {
      state.SkipWithError("the bootstrap failed");
      return;
    }
  }
  state.counters["cvjs_ms"] = benchmark::Counter(cvjs_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ContextToCvjsInProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

// Reference: the packaged node starting and ending with nothing to do.
void BM_ReferenceNodeEmpty(benchmark::State& state) {
  const std::string command = std::string("'") + HLV_NODE4 + "' -e 0 2>&1";
  for (auto _ : state) benchmark::DoNotOptimize(Output(command));
}
BENCHMARK(BM_ReferenceNodeEmpty)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
