// Steps and listeners that clear, remove or destroy while the animator or
// the animation timer is calling them. Each row must finish on live memory
// (the sanitizer build checks) and free every animator, step and listener
// (the module counters return to their start).
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "ui/animator/tests/AnimatorTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

// A row that destroys an animator sets the matching flag, which keeps the test body from
// destroying it a second time. The callbacks capture the scene by reference, so it has to outlive
// both animators.
struct Scene {
  Animator* a = nullptr;  // the test's reference, unless a row consumed it
  Animator* b = nullptr;
  Listener* listener = nullptr;
  bool aDestroyed = false;
  bool bDestroyed = false;
  std::string calls;
};

// A step owned by the animator alone.
Step* AddStep(Animator* animator, std::uint32_t duration, Step::Act act = nullptr) {
  Step* step = Step::Make(duration, 0, false, std::move(act));
  animator->AddAnimate(step, false);
  return step;
}

void TickAll(AnimatorTimer& timer, std::uint32_t elapsed) {
  // The fixture's clock stands at 1000 when the rows call Start, so this reading gives the
  // animators exactly `elapsed`. Notify goes through the timer's own walk, which is thus tested
  // along with the animator's.
  g_now = 1000 + elapsed;
  timer.Notify();
}

struct Row {
  const char* name;
  std::function<void(Scene&, AnimatorTimer&)> run;
};

const Row kRows[] = {
    {"an End that clears the animator before the tick writes the step's state",
     [](Scene& s, AnimatorTimer& timer) {
       // At 60 the step is past its 50 and gets its End. The clear then stops the animator and
       // empties the list, so the tick finds the step gone, leaves its state alone and does not
       // report a second stop.
       AddStep(s.a, 50, [&s](Step&, char what, std::uint32_t) {
         if (what == 'E') s.a->ClearAnimate();
       });
       s.a->Start();
       TickAll(timer, 60);
       EXPECT_FALSE(s.a->IsPlaying());
     }},
    {"an End that removes its own step",
     [](Scene& s, AnimatorTimer& timer) {
       // The animator's reference is the only lasting one, so after the removal just the tick's
       // own hold keeps the step alive until its End returns.
       AddStep(s.a, 50, [&s](Step& step, char what, std::uint32_t) {
         if (what == 'E') s.a->RemoveAnimate(&step);
       });
       s.a->Start();
       TickAll(timer, 60);
     }},
    {"an Update that removes a later step, which is not called",
     [](Scene& s, AnimatorTimer& timer) {
       Step* later = nullptr;
       // `later` is captured by reference because it is still null here and is filled in by the
       // next statement. The tick has already taken both steps when this runs, so only its check
       // of the current list skips the removed one.
       AddStep(s.a, 100, [&s, &later](Step&, char, std::uint32_t) { s.a->RemoveAnimate(later); });
       later = AddStep(s.a, 100, [&s](Step&, char, std::uint32_t) { s.calls += "later "; });
       s.a->Start();
       TickAll(timer, 10);
       EXPECT_EQ(s.calls, "");
     }},
    {"an Update that destroys its animator",
     [](Scene& s, AnimatorTimer& timer) {
       AddStep(s.a, 100, [&s](Step&, char, std::uint32_t) {
         // The flag is set before Destroy, which gives up the scene's reference. The tick's hold
         // keeps the animator alive until the walk is over, and the second step is skipped because
         // the list is empty by then.
         s.aDestroyed = true;
         s.a->Destroy();
       });
       AddStep(s.a, 100);
       s.a->Start();
       TickAll(timer, 10);
       EXPECT_FALSE(timer.IsRunning());
     }},
    {"a listener that destroys the animator when it runs out in its own tick",
     [](Scene& s, AnimatorTimer& timer) {
       // The playing flag is cleared before the listener is called, so the Destroy in here finds
       // nothing to stop and the log shows a single end.
       s.listener->onStop = [&s] {
         s.aDestroyed = true;
         s.a->Destroy();
       };
       AddStep(s.a, 50);
       s.a->Start();
       TickAll(timer, 60);
       EXPECT_EQ(s.listener->log, "start ran-out");
     }},
    {"a listener that destroys the animator on Stop",
     [](Scene& s, AnimatorTimer&) {
       s.listener->onStop = [&s] {
         s.aDestroyed = true;
         s.a->Destroy();
       };
       AddStep(s.a, 50);
       s.a->Start();
       s.a->Stop();
     }},
    {"a listener that destroys the animator when End finishes it",
     [](Scene& s, AnimatorTimer&) {
       s.listener->onStop = [&s] {
         s.aDestroyed = true;
         s.a->Destroy();
       };
       AddStep(s.a, 50);
       // End finishes both steps before it reports, so the listener destroys the animator once,
       // after the walk.
       AddStep(s.a, 50);
       s.a->Start();
       s.a->End();
     }},
    {"a listener that drops its last reference while it is told of the start",
     [](Scene& s, AnimatorTimer&) {
       Listener* only = Listener::Make();
       // This drops the animator's reference to the listener while the listener's own callback
       // runs. The hold taken in Start keeps it alive until the callback returns.
       only->onStart = [&s] { s.a->SetAnimateListener(nullptr); };
       s.a->SetAnimateListener(only);
       only->Release();  // the animator holds the only reference
       s.a->Start();
     }},
    {"a step of one animator destroys another that the same tick would call next",
     [](Scene& s, AnimatorTimer& timer) {
       AddStep(s.a, 100, [&s](Step&, char, std::uint32_t) {
         // The guard lets only the first Update destroy b, as the step may be called again on
         // later ticks.
         if (!s.bDestroyed) {
           s.bDestroyed = true;
           s.b->Destroy();
         }
       });
       AddStep(s.b, 100, [&s](Step&, char, std::uint32_t) { s.calls += "b "; });
       s.a->Start();
       s.b->Start();
       TickAll(timer, 10);
       EXPECT_EQ(s.calls, "");
       EXPECT_TRUE(timer.IsRunning());  // a still plays
     }},
};

class AnimatorReentrancy : public AnimatorFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(AnimatorReentrancy, FinishesOnLiveMemoryAndFreesEverything) {
  {
    Scene s;
    s.listener = Listener::Make();
    s.a = Animator::CreateInstance(s.listener, &HLV_MODULE);
    s.b = Animator::CreateInstance(nullptr, &HLV_MODULE);
    ASSERT_TRUE(s.a && s.b);
    GetParam().run(s, *timer);
    if (!s.aDestroyed) s.a->Destroy();
    if (!s.bDestroyed) s.b->Destroy();
    // This is the test's own reference. The animators released theirs when they were destroyed or
    // given another listener.
    s.listener->Release();
  }
  EXPECT_FALSE(timer->IsRunning());
}

// Test names may hold only letters and digits here, so spaces and punctuation are dropped: "an End
// that" becomes "anEndthat". Row names must stay distinct after that.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Callbacks, AnimatorReentrancy, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace UI
}  // namespace Helvar
