// One tick of the animation timer with 100 playing animators of 5 steps
// each (bar: 50 us), beside the same tick over 100 listeners that do
// nothing.
#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <vector>

#include "helvar/ui/Animator.h"

namespace Helvar {
namespace UI {
namespace {

constexpr int kAnimators = 100;
constexpr int kSteps = 5;

// The steps repeat, so a tick always ends in Update and the animators keep playing however long
// the measurement runs.
class Counter final : public Animate {
 public:
  Counter() : Animate(1000, 0, true, nullptr) {}
  std::int32_t GetType() const override { return 1001; }
  void Update(std::uint32_t elapsed) override { benchmark::DoNotOptimize(value += elapsed); }
  void End(std::uint32_t elapsed) override { value = elapsed; }
  std::uint64_t value = 0;
};

class Idle final : public TimerListener {
 public:
  void OnTimer(int) override { benchmark::ClobberMemory(); }
};

void BM_AnimatorTick(benchmark::State& state) {
  wxInitializer toolkit;
  // Start fails without a timer instance, so the timer has to exist before the animators are
  // started.
  AnimatorTimer timer;
  std::vector<Animator*> animators;
  for (int i = 0; i < kAnimators; ++i) {
    Animator* animator = Animator::CreateInstance(nullptr, &HLV_MODULE);
    // Passing false hands the creation reference to the animator, which then releases the step
    // when it is destroyed.
    for (int j = 0; j < kSteps; ++j) animator->AddAnimate(new Counter, false);
    animator->Start();
    animators.push_back(animator);
  }
  // The timer is notified directly, so the loop measures the callbacks and not the wait between
  // ticks.
  for (auto _ : state) timer.Notify();
  for (Animator* animator : animators) animator->Destroy();
}
BENCHMARK(BM_AnimatorTick)->Unit(benchmark::kMicrosecond);

void BM_EmptyTimerCallbacks(benchmark::State& state) {
  wxInitializer toolkit;
  AnimatorTimer timer;
  std::vector<Idle> listeners(kAnimators);
  for (Idle& listener : listeners) timer.AddListener(&listener);
  for (auto _ : state) timer.Notify();
  // The listeners are destroyed before the timer, being declared after it, so they are taken off
  // its list first.
  for (Idle& listener : listeners) timer.RemoveListener(&listener);
}
BENCHMARK(BM_EmptyTimerCallbacks)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace UI
}  // namespace Helvar

BENCHMARK_MAIN();
