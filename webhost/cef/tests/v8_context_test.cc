// Contexts, extensions and the renderer task queue.
#include "renderer_fixture.h"

#include "cef/cef_task.h"

#include <thread>

namespace {

// The fixture has already entered context_, so the second context nests on top of it and its exit
// brings context_ back.
TEST_F(RendererTest, ContextsNestAndCompareByIdentity) {
  CefRefPtr<CefV8Context> second = renderer_.CreateContext(new TestFrame("file:///tmp/b.html"));
  EXPECT_TRUE(CefV8Context::GetCurrentContext()->IsSame(context_));
  ASSERT_TRUE(second->Enter());
  EXPECT_TRUE(CefV8Context::GetCurrentContext()->IsSame(second));
  EXPECT_FALSE(second->IsSame(context_));
  EXPECT_EQ("file:///tmp/b.html", CefV8Context::GetCurrentContext()->GetFrame()->GetURL().ToString());
  ASSERT_TRUE(second->Exit());
  EXPECT_TRUE(CefV8Context::GetCurrentContext()->IsSame(context_));
  renderer_.ReleaseContext(second);
  EXPECT_FALSE(second->IsValid());
  // Release is final: the wrapper still exists but can no longer be entered.
  EXPECT_FALSE(second->Enter());
}

TEST_F(RendererTest, ObjectsNeedACurrentContext) {
  context_->Exit();
  EXPECT_FALSE(CefV8Context::InContext());
  EXPECT_FALSE(CefV8Value::CreateObject(nullptr));
  // A plain string, unlike an object, can be made without a context.
  EXPECT_TRUE(CefV8Value::CreateString("plain")->IsString());
  // Balances the Exit in the fixture's destructor.
  context_->Enter();
}

TEST_F(RendererTest, TasksFromManyThreadsRunInPostingOrderPerThread) {
  constexpr int kThreads = 4;
  constexpr int kPosts = 500;
  // Needs no lock: the posters only queue closures, and those write to it later, on this thread.
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([t, &seen] {
      for (int i = 0; i < kPosts; ++i) {
        // The posters are foreign threads, whereas the posted closure has to see itself on the
        // renderer thread.
        ASSERT_FALSE(CefCurrentlyOn(TID_RENDERER));
        ASSERT_TRUE(CefPostTask(TID_RENDERER, base::Bind([&seen, t, i] {
                                  EXPECT_TRUE(CefCurrentlyOn(TID_RENDERER));
                                  seen[t].push_back(i);
                                })));
      }
    });
  }
  for (std::thread& poster : posters) poster.join();
  // One call is enough, as it swaps out all 2000 tasks at once. Order holds within a poster,
  // because each post appends under the lock; between posters it is left open.
  renderer_.RunPendingTasks();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(static_cast<size_t>(kPosts), seen[t].size());
    for (int i = 0; i < kPosts; ++i) EXPECT_EQ(i, seen[t][i]);
  }
}

// No renderer is alive here, so the queue is not accepting. The weak pointer shows that the
// refused closure is not kept anywhere.
TEST(RendererTaskQueue, RefusesTasksWithoutARendererAndReleasesThem) {
  auto alive = std::make_shared<int>(0);
  std::weak_ptr<int> watch = alive;
  EXPECT_FALSE(CefPostTask(TID_RENDERER, base::Bind([alive] { ++*alive; })));
  alive.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(RendererTaskQueue, DropsQueuedTasksUnrunAtShutdown) {
  int ran = 0;
  auto alive = std::make_shared<int>(0);
  std::weak_ptr<int> watch = alive;
  {
    RendererThread renderer("", nullptr);
    EXPECT_TRUE(CefPostTask(TID_RENDERER, base::Bind([alive, &ran] { ++ran; })));
    // From here the queued closure holds the only reference, so watch expires only if the
    // destructor releases the task.
    alive.reset();
  }
  EXPECT_EQ(0, ran);
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(CefPostTask(TID_RENDERER, base::Bind([&ran] { ++ran; })));
}

class Doubler : public CefV8Handler {
 public:
  bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString&) override {
    last_name = name.ToString();
    // at(0) relies on the script passing an argument, which viaExtension does.
    retval = CefV8Value::CreateInt(arguments.at(0)->GetIntValue() * 2);
    return true;
  }
  std::string last_name;
  IMPLEMENT_REFCOUNTING(Doubler);
};

TEST(RendererExtensions, ReachEveryLaterContextAndCloseAtTheFirstContext) {
  CefRefPtr<Doubler> handler = new Doubler;
  // The script declares twice as native, which ties calls of it to this handler; viaExtension is
  // ordinary script around it.
  ASSERT_TRUE(CefRegisterExtension("v8/test", "native function twice(); function viaExtension(n) { return twice(n); }",
                                   handler.get()));
  RendererThread renderer("", nullptr);
  for (const char* url : {"file:///a.html", "file:///b.html"}) {
    CefRefPtr<CefV8Context> context = renderer.CreateContext(new TestFrame(url));
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    ASSERT_TRUE(context->Eval("viaExtension(14)", result, exception));
    // 14 goes through viaExtension to Execute, which answers 14 * 2 = 28, in both contexts.
    EXPECT_EQ(28, result->GetIntValue());
  }
  // Execute gets the name of the native function, not of the script function that called it.
  EXPECT_EQ("twice", handler->last_name);
  // The first CreateContext has closed registration.
  EXPECT_FALSE(CefRegisterExtension("v8/late", "var late = 1;", handler.get()));
}

}  // namespace
