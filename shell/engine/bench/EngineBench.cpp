// The engine's hot paths for the 3D launcher's frame rate:
// - frames of the ten-window desk at 720p and 1080p, with the launcher's
//   default features and with each feature varied alone, the drawing
//   (including the multisample resolve and the stereo composition) and the
//   read-back timed apart, beside a frame of one small window and a bare
//   read-back measured in the same run (a frame of the background alone is
//   not rasterised at all, so it is no floor); the ratio to the one-window
//   frame is a counter. llvmpipe reads LP_NUM_THREADS once per process (2 unless the
//   environment says otherwise; scripts/bench runs 2 and 8);
// - reading a 1080p frame back, beside a memcpy of the same bytes (the
//   floor); the shared-memory put that follows it in the launcher is
//   platform_window_bench's BM_RawShmPut and BM_FullPush;
// - picking for one routed mouse move (a pick ray and a ray cast for each
//   of 10 windows, one of them 1000 x 1000), beside a plain loop testing
//   every one of the same triangles.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "helvar/Core.h"
#include "shell/engine/RayHitObject.h"
#include "shell/engine/RenderEngineGL.h"
#include "shell/engine/bench/FrameTiming.h"
#include "shell/engine/math/Matrix3D.h"
#include "shell/engine/math/RayCast.h"
#include "shell/engine/tools/Scenes.h"

namespace Helvar {
namespace UI {
namespace {

RenderEngineGL* Engine() {
  static RenderEngineGL* engine = [] {
    setenv("LP_NUM_THREADS", "2", 0);
    DynamicLibraryManager::Initial();
    RenderEngine::Create(nullptr, 1920, 1080, RenderEngine::OPENGL, 0);
    return static_cast<RenderEngineGL*>(RenderEngine::GetInstance());
  }();
  return engine;
}

// The engine at `height` (16:9) with the launcher's default features and
// `change` on top; false when the engine refuses it.
bool Prepare(RenderEngineGL* engine, std::uint32_t height, const std::function<void(RenderFeatures&)>& change) {
  if (!engine || !engine->Resize(0, 0, height * 16 / 9, height)) return false;
  RenderFeatures features;
  features.reserved1 = 1;
  features.textureFilter = 2;
  features.analogFilter = 2;
  change(features);
  engine->SetFeatures(features);
  const RenderFeatures& taken = engine->GetFeatures();
  return taken.textureFilter == features.textureFilter && taken.analogFilter == features.analogFilter &&
         taken.multiSampling == features.multiSampling && taken.motionBlur == features.motionBlur &&
         taken.stereoMode == features.stereoMode;
}

// Milliseconds of the one-window frame by height, for the ratios.
std::map<std::uint32_t, double>& OneWindowFrameMs() {
  static std::map<std::uint32_t, double> times;
  return times;
}

// One frame: Render up to the finished picture, then the read-back.
void RunFrames(benchmark::State& state, RenderEngineGL* engine, const Scene& scene, double* frameMs) {
  const GlApi& gl = engine->device()->gl();
  const double ms = TimeFrames(
      state,
      [&] {
        engine->Render(scene.Frame(), false);
        gl.Finish();
      },
      [&] {
        const RenderFrame* frame = engine->GetDC(true);
        benchmark::DoNotOptimize(frame->pixels);
        engine->ReleaseDC(frame);
      });
  if (frameMs) *frameMs = ms;
}

// The desk's last window alone: a frame cleared, drawn and read back like
// any other, with the least drawing.
bool MakeOneWindow(RenderEngineGL& engine, std::uint32_t height, Scene& scene) {
  if (!MakeDesk(engine, height * 16 / 9, height, scene) || scene.list.empty()) return false;
  scene.list.erase(scene.list.begin(), scene.list.end() - 1);
  return true;
}

void BM_OneWindowFrame(benchmark::State& state) {
  const auto height = static_cast<std::uint32_t>(state.range(0));
  RenderEngineGL* engine = Engine();
  if (!Prepare(engine, height, [](RenderFeatures&) {})) return state.SkipWithError("no engine");
  engine->SetBackgroundColor(0xFF182430u);
  Scene one;
  if (!MakeOneWindow(*engine, height, one)) return state.SkipWithError("no desk");
  RunFrames(state, engine, one, &OneWindowFrameMs()[height]);
}

void BM_ReadBack(benchmark::State& state) {
  const auto height = static_cast<std::uint32_t>(state.range(0));
  RenderEngineGL* engine = Engine();
  Scene one;
  if (!Prepare(engine, height, [](RenderFeatures&) {}) || !MakeOneWindow(*engine, height, one) ||
      !engine->Render(one.Frame(), false))
    return state.SkipWithError("no engine");
  for (auto _ : state) {
    const RenderFrame* frame = engine->GetDC(true);
    benchmark::DoNotOptimize(frame->pixels);
    engine->ReleaseDC(frame);
  }
}

// Each feature varied alone from the defaults (filter 2, analog 2).
const struct Variant {
  const char* name;
  std::function<void(RenderFeatures&)> change;
} kVariants[] = {
    {"defaults", [](RenderFeatures&) {}},
    {"filter0", [](RenderFeatures& f) { f.textureFilter = 0; }},
    {"filter4", [](RenderFeatures& f) { f.textureFilter = 4; }},
    {"samples2", [](RenderFeatures& f) { f.multiSampling = 2; }},
    {"samples4", [](RenderFeatures& f) { f.multiSampling = 4; }},
    {"blur1", [](RenderFeatures& f) { f.motionBlur = 1; }},
    {"blur2", [](RenderFeatures& f) { f.motionBlur = 2; }},
    {"blur3", [](RenderFeatures& f) { f.motionBlur = 3; }},
    {"analog0", [](RenderFeatures& f) { f.analogFilter = 0; }},
    {"analog1", [](RenderFeatures& f) { f.analogFilter = 1; }},
    {"analog3", [](RenderFeatures& f) { f.analogFilter = 3; }},
    {"analog4", [](RenderFeatures& f) { f.analogFilter = 4; }},
    {"stereo1", [](RenderFeatures& f) { f.stereoMode = 1; }},
    {"stereo2", [](RenderFeatures& f) { f.stereoMode = 2; }},
};

void DeskFrame(benchmark::State& state, const Variant& variant) {
  const auto height = static_cast<std::uint32_t>(state.range(0));
  RenderEngineGL* engine = Engine();
  if (!Prepare(engine, height, variant.change)) return state.SkipWithError("feature refused");
  engine->SetBackgroundColor(0xFF182430u);
  Scene desk;
  if (!MakeDesk(*engine, height * 16 / 9, height, desk)) return state.SkipWithError("no desk");
  double ms = 0;
  RunFrames(state, engine, desk, &ms);
  const auto one = OneWindowFrameMs().find(height);
  if (one != OneWindowFrameMs().end() && one->second > 0) state.counters["x_one_window"] = ms / one->second;
}

void RegisterDeskFrames() {
  for (const Variant& variant : kVariants)
    benchmark::RegisterBenchmark((std::string("BM_DeskFrame/") + variant.name).c_str(),
                                 [&variant](benchmark::State& state) { DeskFrame(state, variant); })
        ->Arg(720)
        ->Arg(1080)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void BM_Memcpy1080(benchmark::State& state) {
  std::vector<std::uint32_t> from(1920 * 1080, 0x80402010u), to(1920 * 1080);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::ClobberMemory();
  }
}

// Front to back as the launcher tries them; the point lies near the large
// window's bottom-right corner, so its triangles are tried almost to the end.
void BM_PickOneMove(benchmark::State& state) {
  RenderEngineGL* engine = Engine();
  if (!Prepare(engine, 1080, [](RenderFeatures&) {})) return state.SkipWithError("no engine");
  Scene desk;
  if (!MakeDesk(*engine, 1920, 1080, desk)) return state.SkipWithError("no desk");
  int hits = 0;
  for (auto _ : state) {
    for (auto it = desk.list.rbegin(); it != desk.list.rend(); ++it) {
      Vector origin{}, far{};
      float u = 0, v = 0;
      if (engine->GetPickRay(*it, 1400, 980, origin, far) && RayHitObject(engine, *it, origin, far, &u, &v)) {
        ++hits;
        break;
      }
    }
  }
  benchmark::DoNotOptimize(hits);
}

void BM_EveryTriangleLoop(benchmark::State& state) {
  RenderEngineGL* engine = Engine();
  if (!Prepare(engine, 1080, [](RenderFeatures&) {})) return state.SkipWithError("no engine");
  Scene desk;
  if (!MakeDesk(*engine, 1920, 1080, desk)) return state.SkipWithError("no desk");
  std::vector<const SpherePatch*> patches;
  for (RenderObject* object : desk.list) patches.push_back(&RenderObjectGL::From(object)->patch);
  const Vector3F origin{0, 0, 0}, direction = Normalize({0.3f, -0.2f, 1});
  int hits = 0;
  for (auto _ : state) {
    for (const SpherePatch* patch : patches) {
      const PatchVertex* v = patch->vertices.data();
      for (std::size_t i = 0; i + 2 < patch->indices.size(); i += 3) {
        const PatchVertex &a = v[patch->indices[i]], &b = v[patch->indices[i + 1]], &c = v[patch->indices[i + 2]];
        float s, r;
        hits += LineHitsTriangle(origin, direction, {a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}, &s, &r);
      }
    }
  }
  benchmark::DoNotOptimize(hits);
}

BENCHMARK(BM_OneWindowFrame)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBack)->Arg(720)->Arg(1080)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Memcpy1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickOneMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EveryTriangleLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace UI
}  // namespace Helvar

int main(int argc, char** argv) {
  Helvar::UI::RegisterDeskFrames();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Helvar::UI::RenderEngine::Cleanup();
  return 0;
}
