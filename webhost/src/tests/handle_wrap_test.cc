// File watches over real files in a temporary folder: what reaches
// script, closes from callbacks, start failures, and the life of the native
// objects (freed only after their handle's close callback, also when the
// page or the loop thread goes first).
#include "watch_fixture.h"

#include "src/runtime.h"

#include <vector>

namespace {

using HandleWrapTest = WatchTest;

TEST_F(HandleWrapTest, FolderEventsReachOnchangeWithTheNamesTouched) {
  Run("var watch = new FSEvent(); watch.onchange = record;"
      "watch.start('" + folder_ + "', true, false);");
  DrainLoopThread();

  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> expected;  // among the events it causes
  };
  const Step steps[] = {
      {"create", [&] { Write(Path("a"), ""); }, {"0 rename a"}},
      {"write", [&] { Write(Path("a"), "text"); }, {"0 change a"}},
      {"move", [&] { rename(Path("a").c_str(), Path("b").c_str()); }, {"0 rename a", "0 rename b"}},
      {"remove", [&] { unlink(Path("b").c_str()); }, {"0 rename b"}},
  };
  for (const Step& step : steps) {
    step.act();
    for (const std::string& event : step.expected) {
      EXPECT_TRUE(RunUntilScript("events.indexOf('" + event + "') >= 0"))
          << step.what << ": " << Run("events.join('|')");
    }
    Run("events = []");
  }
  Run("watch.close()");
  EXPECT_TRUE(RunUntilFreed());
}

TEST_F(HandleWrapTest, AWatchedFileReportsItsOwnName) {
  Write(Path("file.txt"), "");
  Run("var watch = new FSEvent(); watch.onchange = record;"
      "watch.start('" + Path("file.txt") + "', true, false);");
  DrainLoopThread();
  Write(Path("file.txt"), "more");
  EXPECT_TRUE(RunUntilScript("events[0] === '0 change file.txt'")) << Run("events.join('|')");
  Run("watch.close()");
  EXPECT_TRUE(RunUntilFreed());
}

// Both watches see one event in one loop-thread callback; the first one's
// onchange closes the second, whose event is then dropped.
TEST_F(HandleWrapTest, ACloseFromACallbackDropsEventsAlreadyPosted) {
  Run("var first = new FSEvent(), second = new FSEvent(), secondCalls = 0;"
      "first.onchange = function() { record.apply(null, arguments); second.close(); };"
      "second.onchange = function() { secondCalls++; };"
      "first.start('" + folder_ + "', true, false);"
      "second.start('" + folder_ + "', true, false);");
  DrainLoopThread();
  Write(Path("one"), "");
  ASSERT_TRUE(RunUntilScript("events.length >= 1"));
  // A later event is handled after every task of the first one.
  Write(Path("two"), "");
  ASSERT_TRUE(RunUntilScript("events.indexOf('0 rename two') >= 0"));
  EXPECT_EQ("0", Run("String(secondCalls)"));
  Run("first.close()");
  EXPECT_TRUE(RunUntilFreed());
}

// A start that fails leaves an initialised handle on the loop; it is closed
// there and the object lives until its close callback (a freed object would
// leave its handle in the loop's list).
TEST_F(HandleWrapTest, AFailedStartIsReportedAndItsHandleClosed) {
  const int handles = LoopHandles();
  Run("var watch = new FSEvent(); watch.onchange = function(status, event, name) {"
      "  record(errname(status), event, name); watch.close(); };"
      "watch.start('" + Path("missing") + "', true, false);");
  ASSERT_TRUE(RunUntilScript("events.length === 1"));
  EXPECT_EQ("ENOENT  " + Path("missing"), Run("events[0]"));
  EXPECT_TRUE(RunUntilFreed());
  EXPECT_EQ(handles, LoopHandles());
}

TEST_F(HandleWrapTest, AFailedStartLeftOpenIsFreedWithItsPage) {
  const int handles = LoopHandles();
  Run("var watch = new FSEvent(); watch.start('" + Path("missing") + "', true, false);");
  DrainLoopThread();
  Leave(page_);
  renderer_.ReleaseContext(page_);
  EXPECT_TRUE(RunUntilFreed());
  EXPECT_EQ(handles, LoopHandles());
}

TEST_F(HandleWrapTest, ReleasingThePageClosesEveryWatch) {
  const int handles = LoopHandles();
  Write(Path("file"), "");
  Run("for (var i = 0; i < 3; i++) { var w = new FSEvent(); w.onchange = record;"
      "  w.start('" + folder_ + "', true, false); }");
  DrainLoopThread();
  EXPECT_EQ(3u, LoopHandleWrapCount());
  Leave(page_);
  renderer_.ReleaseContext(page_);
  Write(Path("file"), "after");
  EXPECT_TRUE(RunUntilFreed());
  EXPECT_EQ(handles, LoopHandles());
}

// The loop thread goes first (its stop closes the watches still open); the
// page's release afterwards finds no loop to post to.
TEST_F(HandleWrapTest, StoppingTheLoopThreadWithWatchesOpenFreesThemWithThePage) {
  Run("var watch = new FSEvent(); watch.start('" + folder_ + "', true, false);");
  DrainLoopThread();
  TearDownRuntime(app_.get());
  EXPECT_EQ(1u, LoopHandleWrapCount());  // still listed with its page
  Leave(page_);
  renderer_.ReleaseContext(page_);
  EXPECT_EQ(0u, LoopHandleWrapCount());
}

}  // namespace
