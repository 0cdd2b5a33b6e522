// The animator on a fake clock: the delay, running and end phases of a
// step, repeat, pause and resume, stop, end, restart, the listener's
// reports, the curves at fixed times, and the object model.
#include <gtest/gtest.h>

#include <cmath>

#include "core/components/ComponentManager.h"
#include "core/components/tests/BuiltInRecordCheck.h"
#include "helvar/ModuleContext.h"
#include "helvar/ObjectManager.h"
#include "helvar/Utils.h"
#include "helvar/ui/AnimateSteps.h"
#include "ui/animator/AnimatorObject.h"
#include "ui/animator/tests/AnimatorTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

class AnimatorTest : public AnimatorFixture {
 protected:
  void SetUp() override {
    // The fixture goes first because it provides the timer that the animator needs to start.
    // TearDown runs the other way round.
    AnimatorFixture::SetUp();
    listener = Listener::Make();
    animator = Animator::CreateInstance(listener, &HLV_MODULE);
    ASSERT_NE(animator, nullptr);
  }
  void TearDown() override {
    // A test that destroys the animator itself must leave another one in its place, since this
    // call makes no check.
    animator->Destroy();
    listener->Release();
    AnimatorFixture::TearDown();
  }
  // A step the animator owns alone.
  Step* Add(std::uint32_t duration, std::uint32_t delay, bool repeat = false) {
    Step* step = Step::Make(duration, delay, repeat);
    animator->AddAnimate(step, false);
    return step;
  }

  Listener* listener = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, DelayThenRunThenEndAtTheFirstTickPastTheDuration) {
  Step* step = Add(200, 300);
  ASSERT_EQ(animator->Start(), S_OK);
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_TRUE(timer->IsRunning());
  EXPECT_EQ(step->state, Animate::WAITING);
  for (std::uint32_t t : {0u, 150u, 300u}) TickAt(animator, t);  // elapsed == delay still waits
  EXPECT_EQ(step->log, "");
  EXPECT_TRUE(animator->IsPlaying());
  // The run lasts while elapsed is below delay plus duration, 300 + 200. So 499 is still an Update
  // and 500 is already the End, and no Update is sent at the end time.
  for (std::uint32_t t : {301u, 420u, 499u, 500u}) TickAt(animator, t);
  EXPECT_EQ(step->log, "U301 U420 U499 E500");
  EXPECT_EQ(step->state, Animate::IDLE);
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_EQ(listener->log, "start ran-out");
}

TEST_F(AnimatorTest, EmptyAnimatorStopsAtItsFirstTick) {
  // Start does not look at the number of steps. The first tick finds none active and stops the
  // animator as having run out.
  ASSERT_EQ(animator->Start(), S_OK);
  EXPECT_EQ(listener->log, "start");
  TickAt(animator, 10);
  EXPECT_EQ(listener->log, "start ran-out");
  EXPECT_FALSE(timer->IsRunning());
  // A step added after Start stays idle and does not keep it playing.
  ASSERT_EQ(animator->Start(), S_OK);
  // Only Start puts steps into the waiting state. This one is still idle at the tick, so it is
  // neither called nor counted as active.
  Add(100, 0);
  TickAt(animator, 20);
  EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(AnimatorTest, RepeatWrapsAtTheDurationAndNeverEnds) {
  Step* step = Add(100, 30, true);
  Step* noDuration = Add(0, 0, true);  // would divide by zero: stays at its start
  animator->Start();
  for (std::uint32_t t : {31u, 129u, 130u, 250u, 10007u}) TickAt(animator, t);
  // Up to 129 the elapsed time is passed on as it is, since 129 is below 30 + 100. From 130 on it
  // is taken modulo the duration with the delay included, so the first wrapped value is 30 and not
  // 0, and 10007 gives 7.
  EXPECT_EQ(step->log, "U31 U129 U30 U50 U7");
  EXPECT_EQ(noDuration->log, "U0 U0 U0 U0 U0");
  EXPECT_TRUE(animator->IsPlaying());
  ASSERT_EQ(animator->Stop(), S_OK);
  EXPECT_EQ(listener->log, "start stopped");
  EXPECT_EQ(step->state, Animate::RUNNING);  // kept, no End
  EXPECT_EQ(step->log.find('E'), std::string::npos);
  EXPECT_EQ(animator->Stop(), S_OK);  // not playing: nothing
  EXPECT_EQ(listener->log, "start stopped");
}

TEST_F(AnimatorTest, PauseKeepsTheElapsedTimeAndResumeGoesOn) {
  Step* step = Add(1000, 0);
  animator->Start();
  TickAt(animator, 100);
  // Pause stores the elapsed 120 in place of the start tick. Resume at 9000 turns that into a
  // start of 8880, so the tick at 9030 sees 150 and the time spent paused does not count.
  g_now = 1120;
  ASSERT_EQ(animator->Pause(), S_OK);
  EXPECT_EQ(animator->Pause(), E_FAIL);
  EXPECT_FALSE(timer->IsRunning());
  g_now = 9000;
  ASSERT_EQ(animator->Resume(), S_OK);
  EXPECT_EQ(animator->Resume(), E_FAIL);
  g_now = 9030;
  animator->OnTimer(0);
  EXPECT_EQ(step->log, "U100 U150");
  EXPECT_EQ(listener->log, "start");  // pause and resume tell nobody
}

TEST_F(AnimatorTest, ResumeAfterStopRestartsTheClockWithStatesKept) {
  Step* step = Add(1000, 0);
  animator->Start();
  TickAt(animator, 100);
  animator->Stop();
  g_now = 50000;
  // Stop sets the start tick to 0, so Resume computes 50000 - 0 and the clock begins anew: 50040
  // gives 40. The step was left running, so it is updated again without passing through its delay.
  ASSERT_EQ(animator->Resume(), S_OK);
  g_now = 50040;
  animator->OnTimer(0);
  EXPECT_EQ(step->log, "U100 U40");
}

TEST_F(AnimatorTest, EndFinishesEveryActiveStep) {
  EXPECT_EQ(animator->End(), S_FALSE);
  Step* running = Add(100, 0);
  Step* waiting = Add(100, 500);
  Step* idle = Add(100, 0);
  animator->Start();
  // Set after Start, which puts every step into the waiting state and would overwrite it.
  idle->state = Animate::IDLE;
  TickAt(animator, 50);
  g_now = 1070;
  ASSERT_EQ(animator->End(), S_OK);
  EXPECT_EQ(running->log, "U50 E70");
  // A step still in its delay is finished too, as End skips only idle ones. It gets the real
  // elapsed time of 70, not the 600 at which it would have ended by itself.
  EXPECT_EQ(waiting->log, "E70");
  EXPECT_EQ(idle->log, "");
  // End reports the same way as an animator that ran out, not as a stopped one.
  EXPECT_EQ(listener->log, "start ran-out");
  EXPECT_FALSE(timer->IsRunning());
}

TEST_F(AnimatorTest, StartOnAPlayingAnimatorRestarts) {
  Step* step = Add(100, 0);
  animator->Start();
  TickAt(animator, 60);
  g_now = 2000;
  // The second Start sets the steps waiting again and moves the start tick to 2000, so 2010 gives
  // 10. The listener hears a second start with no stop in between.
  animator->Start();
  g_now = 2010;
  animator->OnTimer(0);
  EXPECT_EQ(step->log, "U60 U10");
  EXPECT_EQ(listener->log, "start start");
  EXPECT_TRUE(timer->IsRunning());
}

TEST_F(AnimatorTest, ClockWrapsHarmlessly) {
  Step* step = Add(100, 0);
  g_now = 0xFFFFFFF0u;
  animator->Start();
  // The unsigned difference 0x10 - 0xFFFFFFF0 is 32 modulo 2^32, the true time across the wrap.
  g_now = 0x10;
  animator->OnTimer(0);
  EXPECT_EQ(step->log, "U32");
}

TEST_F(AnimatorTest, ClearAndDestroyReportAsWritten) {
  Add(100, 0);
  animator->Start();
  // Clearing a playing animator stops it first, and the listener is told before the steps are
  // released.
  ASSERT_EQ(animator->ClearAnimate(), S_OK);
  EXPECT_EQ(listener->log, "start stopped");
  EXPECT_FALSE(timer->IsRunning());
  // Destroy tells nobody, even while playing.
  Add(100, 0);
  animator->Start();
  listener->log.clear();
  // Destroy removes the listener before it clears the steps, so the stop that follows has nobody
  // to report to.
  animator->Destroy();
  EXPECT_EQ(listener->log, "");
  EXPECT_FALSE(timer->IsRunning());
  // The old pointer is dead now, and TearDown destroys whatever the member holds.
  animator = Animator::CreateInstance(nullptr, &HLV_MODULE);
}

TEST_F(AnimatorTest, AddAndRemoveSteps) {
  EXPECT_EQ(animator->AddAnimate(nullptr, true), E_FAIL);
  EXPECT_EQ(animator->RemoveAnimate(nullptr), E_FAIL);
  Step* shared = Step::Make(100, 0);
  const std::int32_t live = HLV_MODULE.uiObjects.load();
  ASSERT_EQ(animator->AddAnimate(shared, true), S_OK);
  ASSERT_EQ(animator->AddAnimate(shared, true), S_OK);  // twice is allowed
  // Each added entry took a reference of its own, and each removal gives up one entry with one
  // reference. The third call finds no entry left and must not touch the caller's reference.
  EXPECT_EQ(animator->RemoveAnimate(shared), S_OK);
  EXPECT_EQ(animator->RemoveAnimate(shared), S_OK);
  EXPECT_EQ(animator->RemoveAnimate(shared), E_FAIL);
  EXPECT_EQ(HLV_MODULE.uiObjects.load(), live);  // the caller's reference remains
  shared->Release();
}

TEST_F(AnimatorTest, WithoutTheTimerNothingStarts) {
  Add(100, 0);
  delete timer;
  timer = nullptr;
  EXPECT_EQ(animator->Start(), E_FAIL);
  // The animator is not playing, so this failure comes from the missing timer and not from the
  // playing check.
  EXPECT_EQ(animator->Resume(), E_FAIL);
  EXPECT_EQ(listener->log, "");
  timer = new AnimatorTimer;
}

// Each curve at fixed times of a step with delay 300 and duration 200.
TEST_F(AnimatorTest, CurvesAtFixedTimes) {
  // Halfway, at 400, the linear curve gives 127.5 and is cut to 127, and ease-out gives 1 - 0.5 *
  // 0.5 = 0.75. The integer ease-out expects 4 at 301, where the exact value is 3.99.
  const struct {
    const char* name;
    std::function<double(std::uint32_t)> curve;
    double expected[4];  // at 301, 400, 499 and 500 (the end)
  } rows[] = {
      {"linear", [](std::uint32_t t) { return STEP::Linear(0, 255, t, 300, 200); }, {1, 127, 253, 255}},
      {"ease-out", [](std::uint32_t t) { return STEP::EaseOut(0, 1, t, 300, 200); }, {0.009975, 0.75, 0.999975, 1}},
      {"ease-out integer", [](std::uint32_t t) { return STEP::EaseOutInt(0, 400, t, 300, 200); }, {4, 300, 400, 400}},
      {"ease-in", [](std::uint32_t t) { return STEP::EaseIn(0, 1, t, 300, 200); }, {0.000025, 0.25, 0.990025, 1}},
  };
  for (const auto& row : rows) {
    std::vector<double> values;
    Step* step = Step::Make(200, 300, false, [&values, &row](Step&, char what, std::uint32_t t) {
      values.push_back(what == 'E' ? row.curve(500) : row.curve(t));
    });
    animator->AddAnimate(step, false);
    // The previous row left the clock at its last tick, so it is set back before Start reads it.
    g_now = 1000;
    animator->Start();
    // The tick at 100 falls into the delay and records nothing, which is why five ticks give four
    // values.
    for (std::uint32_t t : {100u, 301u, 400u, 499u, 500u}) TickAt(animator, t);
    ASSERT_EQ(values.size(), 4u) << row.name;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(values[i], row.expected[i], 1e-5) << row.name << " #" << i;
    // The step refers to this iteration's `values` and `row`. If it stayed in the list, the next
    // Start would run it again after they are gone.
    animator->ClearAnimate();
  }
  // Without a duration every curve is at its end value.
  EXPECT_EQ(STEP::Linear(3, 9, 0, 5, 0), 9);
  EXPECT_EQ(STEP::EaseOut(3, 9, 0, 5, 0), 9.0f);
  // Integer arithmetic truncates toward zero for falling values.
  EXPECT_EQ(STEP::Linear(255, 112, 101, 0, 800), 255 - 18);
}

TEST(AnimatorObject, RecordFactoryAndCounting) {
  ExpectBuiltInRecord(Animator::STATIC_OBJECT_INFO, HLV_ID_CAnimator, HLV_ID_OAnimator, L"Animator");

  const std::int32_t before = HLV_MODULE.objects.load();
  AnimatorFactory* factory = new AnimatorFactory;
  EXPECT_EQ(factory->GetInfo(), &Animator::STATIC_OBJECT_INFO);
  void* out = nullptr;
  ASSERT_EQ(factory->CreateInstance(&HLV_MODULE, nullptr, HLV_ID_IAnimator, &out), S_OK);
  auto* animator = static_cast<Animator*>(out);
  EXPECT_EQ(HLV_MODULE.objects.load(), before + 1);
  EXPECT_EQ(animator->QueryInterface(HLV_ID_IView, &out), E_NOINTERFACE);
  EXPECT_EQ(animator->QueryInterface(HLV_ID_IUnknown, &out), S_OK);
  // The successful query above added a reference and the refused one did not. This release pays
  // for it, so the next one is the last and returns 0.
  animator->Release();
  EXPECT_EQ(animator->Release(), 0u);
  // Any non-null outer object is refused, so the factory itself serves as one.
  IUnknown* outer = static_cast<IUnknown*>(factory);
  EXPECT_EQ(factory->CreateInstance(&HLV_MODULE, outer, HLV_ID_IUnknown, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(HLV_MODULE.objects.load(), before);
  factory->Release();
  // An animate counts as a UI object while it lives.
  const std::int32_t ui = HLV_MODULE.uiObjects.load();
  Step* step = Step::Make(1, 0);
  EXPECT_EQ(HLV_MODULE.uiObjects.load(), ui + 1);
  EXPECT_EQ(step->GetTarget(), nullptr);
  EXPECT_EQ(step->state, Animate::IDLE);
  step->Release();
  EXPECT_EQ(HLV_MODULE.uiObjects.load(), ui);
}

TEST(AnimatorObject, RegistryCreatesAnimatorsByClassId) {
  // The managers are brought up in this order and taken down in reverse at the end, after the
  // inner scope has closed.
  ASSERT_TRUE(Utils::Initial());
  ASSERT_TRUE(ObjectManager::Initial());
  ASSERT_TRUE(ComponentManager::Initial());
  {
    ModuleContext context(nullptr, nullptr);
    MODULE requester = {{0}, {0}, {0}, &context};
    void* out = nullptr;
    ASSERT_EQ(ObjectManager::GetInstance()->Instance(&requester, HLV_ID_CAnimator, HLV_ID_IAnimator, nullptr, &out),
              S_OK);
    // Creation through the registry is counted in the requester's context under the object id. The
    // count falling back to 0 after Destroy shows that no other reference was left.
    EXPECT_EQ(context.ReferenceCount(HLV_ID_OAnimator), 1);
    EXPECT_FALSE(static_cast<Animator*>(out)->IsPlaying());
    static_cast<Animator*>(out)->Destroy();
    EXPECT_EQ(context.ReferenceCount(HLV_ID_OAnimator), 0);
  }
  ComponentManager::Cleanup();
  ObjectManager::Cleanup();
  Utils::Cleanup();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
