// libFuzzer target: arbitrary raw touch events of three devices (one with
// a negative minimum, one without axes) on a screen of any rotation,
// assembled into frames and fed to the swipe recognition. Checked: at most
// one swipe between two frames with every finger up, and a swipe only
// after the two-finger midpoint went down by more than a quarter of the
// smaller side since the fingers came down.
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/touch/TouchFrames.h"
#include "shell/touch/TouchConversion.h"
#include "shell/touch/TouchSwipes.h"

namespace {

using hlv::platform::DigitizerAxes;
using hlv::platform::ScreenGeometry;
using hlv::platform::TouchFrame;

DigitizerAxes AxesOf(int device) {
  if (device == 10) return {0, 1, 0, 65535, 0, 65535};
  if (device == 11) return {2, 4, -1000, 1000, -500, 500};
  return {};
}

// What the oracle knows since every finger was last up.
struct Oracle {
  std::int64_t lowestMid = 0;  // the smallest two-finger midpoint y so far
  std::int64_t deepest = 0;    // the largest way down from it
  bool seenTwo = false;
  int swipes = 0;

  void Frame(const std::vector<Helvar::UI::Point>& contacts) {
    if (contacts.size() != 2) return;
    const std::int64_t mid = static_cast<std::int64_t>(contacts[0].y + (static_cast<double>(contacts[1].y) - contacts[0].y) * 0.5);
    if (!seenTwo || mid < lowestMid) lowestMid = mid;
    seenTwo = true;
    deepest = std::max(deepest, mid - lowestMid);
  }
};

}  // namespace

// Input: 2 bytes of screen (orientation, size), then records of 8 bytes:
// type and device, touch id, X (3 bytes), Y (3 bytes) with a sign each,
// and which of them the record carries.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const std::int32_t sides[][2] = {{1280, 1024}, {1024, 1280}, {3840, 2160}, {1, 1}, {0, 0}, {800, 600}};
  ScreenGeometry screen{sides[data[1] % 6][0], sides[data[1] % 6][1], data[0] % 5};
  hlv::platform::TouchFrameAssembler frames(AxesOf);
  Helvar::TouchSwipes swipes;
  Oracle oracle;
  std::vector<Helvar::UI::Point> contacts;
  for (size_t at = 2; at + 8 <= size; at += 8) {
    const std::uint8_t* record = data + at;
    static const int types[] = {XI_RawTouchBegin, XI_RawTouchUpdate, XI_RawTouchEnd, XI_RawMotion};
    XIRawEvent raw{};
    raw.evtype = types[record[0] & 3];
    raw.sourceid = 10 + ((record[0] >> 2) % 3);
    raw.deviceid = 2;
    raw.detail = record[1] % 6;
    if (record[0] & 0x80) {  // the screen changed
      screen.orientation = (screen.orientation + 1) % 4;
      frames.RangesStale();
    }
    unsigned char mask[1] = {};
    double values[8] = {};
    int count = 0;
    const double x = (record[2] | record[3] << 8 | (record[4] & 0x7F) << 16) * ((record[4] & 0x80) ? -1.0 : 1.0);
    const double y = (record[5] | record[6] << 8 | (record[7] & 0x7F) << 16) * ((record[7] & 0x80) ? -1.0 : 1.0);
    for (int valuator = 0; valuator < 5; ++valuator) {
      if (!(record[0] & (0x10 << (valuator % 3)))) continue;
      XISetMask(mask, valuator);
      values[count++] = (valuator % 2 == 0) ? x : y;
    }
    raw.valuators.mask_len = sizeof mask;
    raw.valuators.mask = mask;
    raw.valuators.values = values;
    const TouchFrame* frame = frames.Apply(raw);
    if (!frame) continue;
    if (frame->touching < 0 || frame->touching > 6) std::abort();
    if (!Helvar::ConvertTouches(*frame, screen, contacts)) continue;
    oracle.Frame(contacts);
    if (swipes.Feed(*frame, screen)) {
      if (++oracle.swipes > 1) std::abort();  // two requests for one lift
      if (frame->touching != 0) std::abort();  // fired before the last lift
      if (oracle.deepest <= std::min(screen.width, screen.height) / 4) std::abort();  // not down far enough
    }
    if (frame->touching == 0) oracle = Oracle{};
  }
  return 0;
}
