// The gesture procedures over tables of presses, releases and positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/hotkey/GestureProcedures.h"

namespace Helvar {
namespace {

struct Step {
  bool press;
  int button;
  int y;
  bool synthetic = false;
};

Step Down(int button, int y) { return {true, button, y}; }
Step Up(int button, int y) { return {false, button, y}; }
// Differs from Up(1, y) only in the last flag, by which the rocker tells its own release from the
// user's.
Step OwnLeftUp(int y) { return {false, 1, y, true}; }

struct Counts {
  int launcherRequests = 0;
  int leftReleases = 0;
};

// The outcome flags are bools, so each true adds 1. Counting them over the whole sequence, instead
// of looking at the last outcome, also catches a gesture that asks twice or at the wrong step's
// repeat.
Counts Feed(GestureProcedures& procedures, const std::vector<Step>& steps, int distance = 250) {
  Counts counts;
  for (const Step& step : steps) {
    const GestureOutcome outcome = procedures.Feed({step.press, step.button, step.y, step.synthetic}, distance);
    counts.launcherRequests += outcome.showLauncher;
    counts.leftReleases += outcome.sendLeftRelease;
  }
  return counts;
}

struct Row {
  const char* name;
  int gestureType;
  std::vector<Step> steps;
  int distance;
  int launcherRequests;
  int leftReleases;
};

// The limit is strict and measured from the arming press: armed at 100 with distance 250, a last
// release at 350 gives 250 > 250, which fails, while 351 gives 251 and completes. The rocker rows
// expect one left release for each time the right button joins a held left one, even when the
// gesture then fails; the single-button rows expect none.
TEST(GestureProceduresTest, Table) {
  const Row rows[] = {
      {"rocker 250 px down, right released last: no", 1,
       {Down(1, 100), Down(3, 100), OwnLeftUp(100), Up(1, 300), Up(3, 350)}, 250, 0, 1},
      {"rocker 251 px down, right released last: yes", 1,
       {Down(1, 100), Down(3, 100), OwnLeftUp(100), Up(1, 300), Up(3, 351)}, 250, 1, 1},
      {"rocker 251 px down, left released last: yes", 1,
       {Down(1, 100), Down(3, 100), OwnLeftUp(100), Up(3, 200), Up(1, 351)}, 250, 1, 1},
      {"rocker: the own release does not end the gesture", 1,
       {Down(1, 100), Down(3, 100), OwnLeftUp(400), Up(3, 400), Up(1, 400)}, 250, 1, 1},
      {"rocker: upwards never", 1, {Down(1, 600), Down(3, 600), Up(3, 100), Up(1, 100)}, 250, 0, 1},
      {"rocker: right before left arms nothing", 1, {Down(3, 100), Down(1, 100), Up(1, 500), Up(3, 500)}, 250, 0,
       0},
      {"rocker: a plain right click after a failed rocker stays a click", 1,
       {Down(1, 100), Down(3, 100), Up(3, 110), Up(1, 110), Down(3, 120), Up(3, 500)}, 250, 0, 1},
      {"rocker: a second rocker after a failed one works", 1,
       {Down(1, 100), Down(3, 100), Up(3, 110), Up(1, 110), Down(1, 120), Down(3, 120), Up(3, 400), Up(1, 400)},
       250, 1, 2},
      {"rocker: middle and extra buttons are ignored", 1,
       {Down(1, 100), Down(2, 100), Down(3, 100), Up(2, 100), Up(8, 100), Up(3, 400), Up(1, 400)}, 250, 1, 1},
      {"rocker 500 px (sensitivity 0): 500 no", 1, {Down(1, 0), Down(3, 0), Up(3, 500), Up(1, 500)}, 500, 0, 1},
      {"rocker 500 px (sensitivity 0): 501 yes", 1, {Down(1, 0), Down(3, 0), Up(3, 501), Up(1, 501)}, 500, 1, 1},
      {"rocker 125 px (sensitivity 2): 126 yes", 1, {Down(1, 0), Down(3, 0), Up(3, 126), Up(1, 126)}, 125, 1, 1},
      {"left 250 px: no", 2, {Down(1, 100), Up(1, 350)}, 250, 0, 0},
      {"left 251 px: yes", 2, {Down(1, 100), Up(1, 351)}, 250, 1, 0},
      {"left, a right press in between disarms", 2, {Down(1, 100), Down(3, 150), Up(3, 400), Up(1, 400)}, 250, 0,
       0},
      {"left gesture, right button moved: no", 2, {Down(3, 100), Up(3, 400)}, 250, 0, 0},
      {"middle 251 px: yes", 3, {Down(2, 100), Up(2, 351)}, 250, 1, 0},
      {"right 251 px: yes", 4, {Down(3, 100), Up(3, 351)}, 250, 1, 0},
      {"first extra button (8) 251 px: yes", 5, {Down(8, 100), Up(8, 351)}, 250, 1, 0},
      {"first extra gesture, second extra button: no", 5, {Down(9, 100), Up(9, 351)}, 250, 0, 0},
      {"second extra button (9) 251 px: yes", 6, {Down(9, 100), Up(9, 351)}, 250, 1, 0},
      {"second extra gesture, first extra button: no", 6, {Down(8, 100), Up(8, 351)}, 250, 0, 0},
      {"a completed gesture asks once", 4, {Down(3, 100), Up(3, 351), Up(3, 600)}, 250, 1, 0},
  };
  for (const Row& row : rows) {
    // Fresh procedures for each row keep an armed state from leaking into the next. Within a row
    // the state carries over, which the rows with a second rocker or a repeated release depend on.
    GestureProcedures procedures(row.gestureType);
    const Counts counts = Feed(procedures, row.steps, row.distance);
    EXPECT_EQ(counts.launcherRequests, row.launcherRequests) << row.name;
    EXPECT_EQ(counts.leftReleases, row.leftReleases) << row.name;
  }
}

// The distance passed with the press must not be kept. The pointer moves 126 px, which passes the
// 125 given at the release but would fail the 500 given at the press. The manager relies on this
// when it changes the distance under a running hook.
TEST(GestureProceduresTest, TheDistanceIsReadAtTheRelease) {
  GestureProcedures procedures(4);
  procedures.Feed({true, 3, 0, false}, 500);
  EXPECT_TRUE(procedures.Feed({false, 3, 126, false}, 125).showLauncher);
}

}  // namespace
}  // namespace Helvar
