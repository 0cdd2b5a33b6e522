#pragma once
// Frames drawn and read back under Google Benchmark, the two parts timed
// apart: the drawing up to a finished picture, then its read-back. Reported
// as the counters draw_ms, readback_ms and frames/s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace Helvar {
namespace UI {

// `draw` returns when its picture is finished (after glFinish). Returns the
// milliseconds of a whole frame.
inline double TimeFrames(benchmark::State& state, const std::function<void()>& draw,
                         const std::function<void()>& readBack) {
  using Clock = std::chrono::steady_clock;
  double drawSeconds = 0, readSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    draw();
    const auto drawn = Clock::now();
    readBack();
    readSeconds += std::chrono::duration<double>(Clock::now() - drawn).count();
    drawSeconds += std::chrono::duration<double>(drawn - start).count();
  }
  const double frames = static_cast<double>(state.iterations());
  const double ms = (drawSeconds + readSeconds) * 1000 / frames;
  state.counters["draw_ms"] = drawSeconds * 1000 / frames;
  state.counters["readback_ms"] = readSeconds * 1000 / frames;
  state.counters["frames/s"] = 1000 / ms;
  return ms;
}

}  // namespace UI
}  // namespace Helvar
