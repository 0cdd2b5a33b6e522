// Stat watchers polling real files in a temporary folder: changes with
// current and previous stats, the first look, stop and onstop.
#include "watch_fixture.h"

#include "src/module/stat_watcher.h"

namespace {

class StatWatcherTest : public WatchTest {
 protected:
  void SetUp() override {
    WatchTest::SetUp();
    page_->GetGlobal()->SetValue("StatWatcher", CreateStatWatcherClass(),
                                 V8_PROPERTY_ATTRIBUTE_NONE);
    CefRefPtr<CefV8Value> stats;
    CefRefPtr<CefV8Exception> exception;
    ASSERT_TRUE(
        page_->Eval("(function Stats(dev, mode, nlink, uid, gid, rdev, blksize, ino, size) { "
                    "this.size = size; })",
                    stats, exception));
    environment_->set_stats_constructor(stats);
    Run("var changes = [];"
        "function recordChange(current, previous, status) {"
        "  changes.push(status + ' ' + current.size + ' ' + previous.size);"
        "}");
  }
};

// The first look at an existing file reports nothing. When that look
// happens is libuv's business, so the file grows until it has seen a
// growth: each report has the file's earlier stats as its previous ones (a
// look in the middle of a write may see the size before the time, so a
// report may also come of the time alone).
TEST_F(StatWatcherTest, ASizeChangeComesWithCurrentAndPreviousStats) {
  Write(Path("grows"), "12345");
  Run("var watcher = new StatWatcher(); watcher.onchange = recordChange;"
      "function sizesOf(change) { return change.split(' ').map(Number); }");
  Run("watcher.start('" + Path("grows") + "', true, 50);");
  auto grown = [&] {
    return Run("changes.some(function(c) { var s = sizesOf(c); return s[1] > s[2]; })") == "true";
  };
  for (int i = 0; i < 100 && !grown(); ++i) {
    Write(Path("grows"), "+");
    RunUntil(grown, std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(grown()) << Run("changes.join('; ')");
  EXPECT_EQ("true", Run("changes.every(function(c) {"
                        "  var s = sizesOf(c); return s[0] === 0 && s[2] >= 5 && s[1] >= s[2]; })"))
      << Run("changes.join('; ')");
  Run("watcher.stop()");
  EXPECT_TRUE(RunUntilFreed());
}

// A path that cannot be examined is reported once, then each change with
// the stats before it.
TEST_F(StatWatcherTest, AMissingPathIsReportedOnceThenEveryChange) {
  Run("var watcher = new StatWatcher(); watcher.onchange = function(current, previous, status) {"
      "  recordChange(current, previous, status < 0 ? errname(status) : status); };"
      "watcher.start('" + Path("later") + "', false, 50);");
  ASSERT_TRUE(RunUntilScript("changes.length >= 1"));
  Write(Path("later"), "abc");
  ASSERT_TRUE(RunUntilScript("changes.length >= 2"));
  Write(Path("later"), "de");
  ASSERT_TRUE(RunUntilScript("changes.length >= 3"));
  EXPECT_EQ("ENOENT 0 0|0 3 0|0 5 3", Run("changes.join('|')"));
  Run("watcher.stop()");
  EXPECT_TRUE(RunUntilFreed());
}

TEST_F(StatWatcherTest, StopCallsOnstopAtOnceWithItsArgumentsAndOnlyWhenStarted) {
  Write(Path("file"), "");
  Run("var watcher = new StatWatcher(), stops = [];"
      "watcher.onstop = function() { stops.push(Array.prototype.join.call(arguments)); "
      "watcher.stop(); };");
  Run("watcher.stop('before')");
  Run("watcher.start('" + Path("file") + "', true, 50); watcher.start('" + Path("other") +
      "', true, 1);");
  EXPECT_EQ("1", Run("watcher.stop('a', 'b'); String(stops.length)"));
  EXPECT_EQ("a,b", Run("stops[0]"));
  Run("watcher.stop('after')");
  EXPECT_EQ("a,b", Run("stops.join('|')"));
  EXPECT_TRUE(RunUntilFreed());
}

// A throwing onstop is reported as uncaught; the watcher stops all the same.
TEST_F(StatWatcherTest, AThrowingOnstopStillStops) {
  Run("var watcher = new StatWatcher();"
      "watcher.onstop = function() { throw new Error('onstop threw'); };"
      "watcher.start('" + Path("file") + "', true, 10);");
  DrainLoopThread();
  EXPECT_EQ("undefined", Run("watcher.stop()"));
  EXPECT_TRUE(RunUntilFreed());
}

// Polling watchers left running go with their page: closed on the loop
// thread and their handles gone from the loop.
TEST_F(StatWatcherTest, WatchersLeftPollingGoWithTheirPage) {
  Write(Path("file"), "");
  const int handles = LoopHandles();
  Run("for (var i = 0; i < 2; i++) { var w = new StatWatcher(); w.onchange = recordChange;"
      "  w.start('" + Path("file") + "', true, 10); }");
  DrainLoopThread();
  Leave(page_);
  renderer_.ReleaseContext(page_);
  Write(Path("file"), "after");
  EXPECT_TRUE(RunUntilFreed());
  EXPECT_EQ(handles, LoopHandles());
}

TEST_F(StatWatcherTest, TheClassShape) {
  EXPECT_EQ("Constructor", Run("StatWatcher.name"));
  EXPECT_EQ("start,stop", Run("Object.keys(StatWatcher.prototype).join()"));
  EXPECT_EQ("true", Run("var w = new StatWatcher(), h = w._wrap; w._wrap = 1; delete w._wrap;"
                        "w._wrap === h"));
  EXPECT_EQ("throws: Uncaught Error: start needs three arguments", Run("w.start('/tmp')"));
}

}  // namespace
