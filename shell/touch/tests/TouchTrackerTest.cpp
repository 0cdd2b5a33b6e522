// The swipe tracker over frames in screen pixels, on a 1280 x 1024 screen
// (a quarter of its smaller side is 256 px).
#include <gtest/gtest.h>

#include <vector>

#include "shell/touch/TouchTracker.h"

namespace Helvar {
namespace {

using Frame = std::vector<UI::Point>;

constexpr std::int32_t kWidth = 1280, kHeight = 1024;

// Two fingers `gap` px apart, their midpoint at (x, y).
Frame Two(int x, int y, int gap = 100) { return {{x - gap / 2, y}, {x - gap / 2 + gap, y}}; }
Frame One(int x, int y) { return {{x, y}}; }
const Frame kUp = {};

struct Row {
  const char* name;
  std::vector<Frame> frames;
  int firesAt;  // index of the frame that completes the swipe; -1 none
};

TEST(TouchTrackerTest, SwipeTable) {
  const Row rows[] = {
      {"exactly a quarter down", {Two(600, 300), Two(600, 450), Two(600, 556), One(550, 556), kUp}, -1},
      {"a quarter and one pixel, fired at the last lift",
       {Two(600, 300), Two(600, 450), Two(600, 557), One(550, 557), kUp}, 4},
      {"both lifted at once", {Two(600, 300), Two(600, 700), kUp}, 2},
      {"upward never fires", {Two(600, 700), Two(600, 300), kUp}, -1},
      {"a drift of 50 goes on", {Two(600, 300), Two(650, 700), kUp}, 2},
      {"a drift of 51 spoils it", {Two(600, 300), Two(651, 700), kUp}, -1},
      {"a drift back does not mend it", {Two(600, 300), Two(549, 400), Two(600, 700), kUp}, -1},
      {"a spread of 100 goes on", {Two(600, 300, 100), Two(600, 700, 200), kUp}, 2},
      {"a spread of 101 spoils it", {Two(600, 300, 100), Two(600, 700, 201), kUp}, -1},
      {"a pinch of 101 spoils it", {Two(600, 300, 300), Two(600, 700, 199), kUp}, -1},
      {"one finger lifted early is judged by the last two-finger midpoint",
       {Two(600, 300), Two(600, 600), One(550, 600), One(550, 100), kUp}, 4},
      {"the lone finger's own way down does not count",
       {Two(600, 300), Two(600, 400), One(550, 400), One(550, 900), kUp}, -1},
      {"a third finger cancels", {Two(600, 300), {{550, 400}, {650, 400}, {900, 400}}, Two(600, 700), kUp}, -1},
      {"one finger alone starts nothing", {One(600, 300), One(600, 900), kUp}, -1},
      {"three fingers put down start nothing; two left then start",
       {{{550, 100}, {650, 100}, {900, 100}}, Two(600, 300), Two(600, 700), kUp}, 3},
  };
  for (const Row& row : rows) {
    TouchTracker tracker;
    for (size_t i = 0; i < row.frames.size(); ++i) {
      const Frame& frame = row.frames[i];
      EXPECT_EQ(tracker.Track(static_cast<int>(frame.size()), frame, kWidth, kHeight), static_cast<int>(i) == row.firesAt)
          << row.name << ", frame " << i;
    }
  }
}

TEST(TouchTrackerTest, ASpoiltSwipeBlocksUntilEveryFingerIsUp) {
  TouchTracker tracker;
  const auto feed = [&](const Frame& frame) {
    return tracker.Track(static_cast<int>(frame.size()), frame, kWidth, kHeight);
  };
  feed(Two(600, 300));
  feed(Two(700, 300));  // drift: blocked
  // A whole swipe with the same fingers, one lifted between: still blocked.
  for (const Frame& frame : {Two(600, 300), Two(600, 800), One(550, 800), Two(600, 300), Two(600, 800)})
    EXPECT_FALSE(feed(frame));
  EXPECT_FALSE(feed(kUp));
  // Every finger up: the next swipe counts.
  feed(Two(600, 300));
  feed(Two(600, 800));
  EXPECT_TRUE(feed(kUp));
  EXPECT_FALSE(feed(kUp)) << "one request per swipe";
}

TEST(TouchTrackerTest, TheQuarterIsOfTheSmallerSide) {
  // Portrait 768 x 1024: a quarter is 192.
  const std::pair<int, bool> rows[] = {{192, false}, {193, true}};
  for (const auto& [down, fires] : rows) {
    TouchTracker tracker;
    tracker.Track(2, Two(300, 100), 768, 1024);
    tracker.Track(2, Two(300, 100 + down), 768, 1024);
    EXPECT_EQ(tracker.Track(0, kUp, 768, 1024), fires) << down;
  }
}

}  // namespace
}  // namespace Helvar
