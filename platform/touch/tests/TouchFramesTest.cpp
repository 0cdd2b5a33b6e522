// Frames assembled from raw touch events as the server sends them (the
// records built here as libXi fills them in).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/touch/TouchFrames.h"

namespace hlv::platform {
namespace {

// One raw event record with its valuator mask and packed values.
class Raw {
 public:
  // Builds the record so that mask and values agree the way ValueOf expects: valuators 2, 3, 4 and
  // 5 set bits 2 to 5 and pack their values at indexes 0 to 3, so valuator 3 is read from index 1.
  Raw(int evtype, int source, int touch, const std::map<int, double>& values) {
    for (const auto& [valuator, value] : values) {
      XISetMask(mask_, valuator);
      values_.push_back(value);  // the map walks the valuators in order
    }
    event_.evtype = evtype;
    // Differs from the sources the tests pass, so a frame with device 2 shows that Apply fell back
    // from a source of 0.
    event_.deviceid = 2;
    event_.sourceid = source;
    event_.detail = touch;
    event_.valuators.mask_len = sizeof mask_;
    event_.valuators.mask = mask_;
    // The event points into this object's own members, so a copied Raw would still refer to the
    // first one's mask and values. The pointer is taken after the last push_back, since growth
    // moves the values.
    event_.valuators.values = values_.data();
  }
  operator const XIRawEvent&() const { return event_; }

 private:
  unsigned char mask_[XIMaskLen(16)] = {};
  std::vector<double> values_;
  XIRawEvent event_{};
};

// The braced return builds the Raw in the caller's place without a copy, which keeps the event's
// inner pointers right.
Raw Begin(int source, int touch, const std::map<int, double>& values) { return {XI_RawTouchBegin, source, touch, values}; }
Raw Update(int source, int touch, const std::map<int, double>& values) {
  return {XI_RawTouchUpdate, source, touch, values};
}
Raw End(int source, int touch) { return {XI_RawTouchEnd, source, touch, {}}; }

// A frame's points copied out, because the assembler reuses their buffer at a later Apply.
struct Seen {
  int device;
  std::vector<std::pair<int, int>> points;
  std::int32_t rangeX, rangeY;
};

Seen SeenOf(const TouchFrame* frame) {
  // Device -1 marks a null frame, which keeps it apart from a frame that has no touches.
  Seen seen{-1, {}, 0, 0};
  if (!frame) return seen;
  seen.device = frame->device;
  for (int i = 0; i < frame->touching; ++i) seen.points.emplace_back(frame->points[i].x, frame->points[i].y);
  seen.rangeX = frame->rangeX;
  seen.rangeY = frame->rangeY;
  return seen;
}

using Points = std::vector<std::pair<int, int>>;

class TouchFramesTest : public ::testing::Test {
 protected:
  // Device 6: X on valuator 0 (100 to 1100), Y on 1 (0 to 500); device 9:
  // X on valuator 3 (0 to 65535), Y on 5 (0 to 65535), others between.
  TouchFrameAssembler frames_{[this](int device) {
    ++reads_[device];
    if (device == 6) return DigitizerAxes{0, 1, 100, 1100, 0, 500};
    if (device == 9) return DigitizerAxes{3, 5, 0, 65535, 0, 65535};
    return DigitizerAxes{};
  }};
  // Declared after frames_, whose reader writes to it; that works because the reader first runs in
  // Apply, when both are built.
  std::map<int, int> reads_;
};

TEST_F(TouchFramesTest, TouchesComeInIdOrderFromTheAxesMinimumAndLeaveAtTheirEnd) {
  Seen seen = SeenOf(frames_.Apply(Begin(6, 7, {{0, 600}, {1, 200}})));
  EXPECT_EQ(seen.device, 6);
  // X is 600 - 100 = 500 and Y is 200 - 0 = 200.
  EXPECT_EQ(seen.points, (Points{{500, 200}}));
  EXPECT_EQ(seen.rangeX, 1000);
  EXPECT_EQ(seen.rangeY, 500);
  EXPECT_EQ(SeenOf(frames_.Apply(Begin(6, 3, {{0, 100}, {1, 0}}))).points, (Points{{0, 0}, {500, 200}}));
  EXPECT_EQ(SeenOf(frames_.Apply(Update(6, 7, {{0, 700}, {1, 300}}))).points, (Points{{0, 0}, {600, 300}}));
  EXPECT_EQ(SeenOf(frames_.Apply(End(6, 3))).points, (Points{{600, 300}}));
  seen = SeenOf(frames_.Apply(End(6, 7)));
  EXPECT_EQ(seen.device, 6);
  EXPECT_TRUE(seen.points.empty()) << "every finger up is a frame of its own";
}

TEST_F(TouchFramesTest, AnAxisTheEventDoesNotCarryKeepsItsValue) {
  frames_.Apply(Begin(6, 1, {{0, 300}, {1, 50}}));
  EXPECT_EQ(SeenOf(frames_.Apply(Update(6, 1, {{1, 80}}))).points, (Points{{200, 80}})) << "Y alone";
  // Valuator 2 is no axis of device 6, so its 9 is skipped; X becomes 400 - 100 = 300.
  EXPECT_EQ(SeenOf(frames_.Apply(Update(6, 1, {{0, 400}, {2, 9}}))).points, (Points{{300, 80}})) << "X alone";
  EXPECT_EQ(SeenOf(frames_.Apply(Update(6, 1, {{4, 9}}))).points, (Points{{300, 80}})) << "neither";
  EXPECT_EQ(SeenOf(frames_.Apply(Begin(6, 2, {{1, 90}}))).points, (Points{{300, 80}, {0, 90}}))
      << "a begin without X starts at the minimum";
}

TEST_F(TouchFramesTest, EventsOfTouchesItNeverSawBeginChangeNothing) {
  EXPECT_EQ(frames_.Apply(End(6, 4)), nullptr);
  EXPECT_EQ(frames_.Apply(Update(6, 4, {{0, 200}, {1, 200}})), nullptr);
  frames_.Apply(Begin(6, 5, {{0, 200}, {1, 200}}));
  // The id search for 4 stops at touch 5; the ids differ, so that touch must survive.
  EXPECT_EQ(frames_.Apply(End(6, 4)), nullptr);
  Raw motion(XI_RawMotion, 6, 0, {{0, 300}});
  EXPECT_EQ(frames_.Apply(motion), nullptr);
  EXPECT_EQ(SeenOf(frames_.Apply(End(6, 5))).points, Points{});
}

TEST_F(TouchFramesTest, TwoDevicesInterleavedKeepTheirOwnTouchesAndRanges) {
  frames_.Apply(Begin(6, 1, {{0, 200}, {1, 100}}));
  Seen seen = SeenOf(frames_.Apply(Begin(9, 1, {{2, 5}, {3, 30000}, {4, 6}, {5, 40000}})));
  EXPECT_EQ(seen.device, 9);
  EXPECT_EQ(seen.points, (Points{{30000, 40000}})) << "values packed past the valuators between";
  EXPECT_EQ(seen.rangeX, 65535);
  seen = SeenOf(frames_.Apply(Begin(6, 2, {{0, 300}, {1, 100}})));
  EXPECT_EQ(seen.device, 6);
  EXPECT_EQ(seen.points, (Points{{100, 100}, {200, 100}}));
  EXPECT_EQ(seen.rangeX, 1000);
  // Both devices have a touch 1; ending device 9's leaves device 6's in place.
  EXPECT_EQ(SeenOf(frames_.Apply(End(9, 1))).points, Points{});
  EXPECT_EQ(SeenOf(frames_.Apply(Update(6, 2, {{1, 400}}))).points, (Points{{100, 100}, {200, 400}}));
}

TEST_F(TouchFramesTest, AxesAreReadOncePerDeviceUntilTheScreenChanges) {
  frames_.Apply(Begin(6, 1, {{0, 200}, {1, 100}}));
  frames_.Apply(Update(6, 1, {{0, 300}}));
  frames_.Apply(Begin(9, 1, {{3, 1}, {5, 1}}));
  EXPECT_EQ(reads_, (std::map<int, int>{{6, 1}, {9, 1}}));
  frames_.RangesStale();
  // An end needs the axes too, for the frame's ranges, so it sets off device 6's second read;
  // device 9 has had no event since and stays at 1.
  frames_.Apply(End(6, 1));
  EXPECT_EQ(reads_, (std::map<int, int>{{6, 2}, {9, 1}}));
}

TEST_F(TouchFramesTest, ADeviceWithoutAxesGivesFramesWithoutARange) {
  const Seen seen = SeenOf(frames_.Apply(Begin(12, 1, {{0, 5}, {1, 5}})));
  EXPECT_EQ(seen.device, 12);
  // With both valuator numbers at -1 no value is looked up, so the touch stays at the 0, 0 it was
  // inserted with.
  EXPECT_EQ(seen.points, (Points{{0, 0}}));
  EXPECT_EQ(seen.rangeX, 0);
  EXPECT_EQ(seen.rangeY, 0);
}

TEST_F(TouchFramesTest, ASourceOfZeroMeansTheDeviceItself) {
  Raw begin(XI_RawTouchBegin, 0, 1, {{0, 300}, {1, 100}});
  EXPECT_EQ(SeenOf(frames_.Apply(begin)).device, 2);
}

}  // namespace
}  // namespace hlv::platform
