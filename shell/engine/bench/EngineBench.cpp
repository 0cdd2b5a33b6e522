// The engine's two hot paths for the 3D launcher's frame rate:
// - reading a 1080p frame back into top-down rows, beside a memcpy of the
//   same bytes (the floor); the shared-memory put that follows it in the
//   launcher is platform_window_bench's BM_RawShmPut and BM_FullPush;
// - picking for one routed mouse move (a pick ray and a ray cast for each
//   of 10 windows, one of them 1000 x 1000), beside a plain loop testing
//   every one of the same triangles.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "helvar/Core.h"
#include "shell/engine/RayHitObject.h"
#include "shell/engine/RenderEngineGL.h"
#include "shell/engine/math/Matrix3D.h"
#include "shell/engine/math/RayCast.h"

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

void BM_ReadBack1080(benchmark::State& state) {
  RenderEngineGL* engine = Engine();
  if (!engine || !engine->Render(RenderList{}, false)) return state.SkipWithError("no engine");
  for (auto _ : state) {
    const RenderFrame* frame = engine->GetDC(true);
    benchmark::DoNotOptimize(frame->pixels);
    engine->ReleaseDC(frame);
  }
}

void BM_Memcpy1080(benchmark::State& state) {
  std::vector<std::uint32_t> from(1920 * 1080, 0x80402010u), to(1920 * 1080);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::ClobberMemory();
  }
}

// Ten windows as a launcher shows them: one large, nine small ones around
// it, all in the render list.
struct Desk {
  std::vector<std::unique_ptr<RenderObject>> objects;
  Desk(RenderEngineGL& engine) {
    const struct {
      std::uint32_t width, height;
      Vector position;
    } windows[] = {{1000, 1000, {460, 40, 0}}, {300, 200, {20, 20, 0}},    {300, 200, {20, 260, 0}},
                   {300, 200, {20, 500, 0}},   {300, 200, {20, 740, 0}},   {250, 250, {1500, 20, 0}},
                   {250, 250, {1500, 300, 0}}, {250, 250, {1500, 580, 0}}, {400, 120, {1480, 900, 0}},
                   {1920, 60, {0, 1010, 0}}};
    for (const auto& w : windows) {
      objects.emplace_back(engine.CreateObject(w.width, w.height));
      engine.SetObjectTransform(objects.back().get(), true, 0xFFFFFFFFu, w.position, {0, 0.1f, 0}, {1, 1, 1});
    }
  }
};

// Front to back as the launcher tries them; the point lies near the large
// window's bottom-right corner, so its triangles are tried almost to the end.
void BM_PickOneMove(benchmark::State& state) {
  RenderEngineGL* engine = Engine();
  if (!engine) return state.SkipWithError("no engine");
  Desk desk(*engine);
  int hits = 0;
  for (auto _ : state) {
    for (auto it = desk.objects.rbegin(); it != desk.objects.rend(); ++it) {
      Vector origin{}, far{};
      float u = 0, v = 0;
      if (engine->GetPickRay(it->get(), 1400, 980, origin, far) &&
          RayHitObject(engine, it->get(), origin, far, &u, &v)) {
        ++hits;
        break;
      }
    }
  }
  benchmark::DoNotOptimize(hits);
}

void BM_EveryTriangleLoop(benchmark::State& state) {
  RenderEngineGL* engine = Engine();
  if (!engine) return state.SkipWithError("no engine");
  Desk desk(*engine);
  std::vector<const SpherePatch*> patches;
  for (auto& object : desk.objects) patches.push_back(&RenderObjectGL::From(object.get())->patch);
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

BENCHMARK(BM_ReadBack1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickOneMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EveryTriangleLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace UI
}  // namespace Helvar

BENCHMARK_MAIN();
