// The launcher's backdrop blend without a compositor (one show or hide
// tick's worth of pixels at 1080p and 4K): the vectorised loop beside the
// plain reference, in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "shell/desktop/BackdropBlend.h"
#include "shell/desktop/tests/BackdropBlendReference.h"

namespace Helvar {
namespace UI {
namespace {

struct Pictures {
  std::vector<std::uint32_t> over, under, out;
  explicit Pictures(std::size_t count) : over(count), under(count), out(count) {
    std::mt19937 random(7);
    // The launcher's background: one colour at full alpha; the desktop: anything.
    for (std::size_t i = 0; i < count; ++i) {
      over[i] = 0xFF102030u;
      under[i] = random() | 0xFF000000u;
    }
  }
};

template <class Blend>
void Run(benchmark::State& state, Blend blend) {
  const std::size_t count = static_cast<std::size_t>(state.range(0)) * static_cast<std::size_t>(state.range(1));
  Pictures pictures(count);
  std::uint8_t alpha = 0;
  for (auto _ : state) {
    blend(pictures.over.data(), pictures.under.data(), pictures.out.data(), count, alpha);
    alpha = static_cast<std::uint8_t>(alpha + 6);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(count) * 4);
}

void BM_BackdropBlendReference(benchmark::State& state) { Run(state, &test::BlendOverBackdropReference); }
void BM_BackdropBlend(benchmark::State& state) { Run(state, &BlendOverBackdrop); }

BENCHMARK(BM_BackdropBlendReference)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackdropBlend)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace UI
}  // namespace Helvar

BENCHMARK_MAIN();
