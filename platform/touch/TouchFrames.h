#pragma once
// Turns a device's raw touch events into frames: its touches on the glass
// after each event, in touch-id order. Each device keeps its touches and
// its axes; the buffers grow to the most touches seen and are reused, so a
// steady stream of events allocates nothing.
#include <X11/extensions/XInput2.h>

#include <functional>
#include <vector>

#include "platform/touch/TouchWatcher.h"

namespace hlv::platform {

// Where a device's position is among its valuators, and the axes' limits.
struct DigitizerAxes {
  int x = -1;  // valuator number; -1 when the device has no such axis
  int y = -1;
  double minX = 0, maxX = 0;
  double minY = 0, maxY = 0;
};

class TouchFrameAssembler {
 public:
  // Reads a device's axes (XIQueryDevice on the watcher's connection, a
  // table in tests); asked at a device's first event and again after
  // RangesStale.
  using AxesReader = std::function<DigitizerAxes(int device)>;

  explicit TouchFrameAssembler(AxesReader reader) : reader_(std::move(reader)) {}

  // Applies one raw touch event (XI_RawTouchBegin, Update or End) and
  // returns its device's frame after it, valid until the next call; null
  // when the event changes nothing: another event type, or an update or
  // end of a touch that began before the watcher did.
  const TouchFrame* Apply(const XIRawEvent& raw);

  // The screen changed: each device's axes are read again at its next
  // event.
  void RangesStale();

 private:
  struct Touch {
    unsigned int id;
    TouchPoint at;
  };
  struct Device {
    int id;
    bool stale;
    DigitizerAxes axes;
    std::vector<Touch> touches;  // by id
    std::vector<TouchPoint> points;
  };

  Device& DeviceOf(int id);

  AxesReader reader_;
  std::vector<Device> devices_;
  TouchFrame frame_{};
};

}  // namespace hlv::platform
