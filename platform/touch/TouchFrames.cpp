#include "platform/touch/TouchFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace hlv::platform {

namespace {

// A count of device units as a 32-bit number, whatever the server sends.
std::int32_t Units(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(std::clamp(value, kMin, kMax));
}

std::int32_t Range(int valuator, double min, double max) { return valuator < 0 ? 0 : Units(max - min); }

// The value of `valuator` in the event, false when the event does not
// carry it. Values come packed in the order of the mask's set bits. They
// are the server's values, which for an absolute axis are device units
// (raw_values hold 0 for an axis the driver did not send this time).
bool ValueOf(const XIValuatorState& state, int valuator, double& value) {
  if (valuator < 0 || valuator >= state.mask_len * 8 || !XIMaskIsSet(state.mask, valuator)) return false;
  int index = 0;
  for (int bit = 0; bit < valuator; ++bit) index += XIMaskIsSet(state.mask, bit) ? 1 : 0;
  value = state.values[index];
  return true;
}

}  // namespace

TouchFrameAssembler::Device& TouchFrameAssembler::DeviceOf(int id) {
  for (Device& device : devices_)
    if (device.id == id) return device;
  devices_.push_back(Device{id, true, {}, {}, {}});
  return devices_.back();
}

void TouchFrameAssembler::RangesStale() {
  for (Device& device : devices_) device.stale = true;
}

const TouchFrame* TouchFrameAssembler::Apply(const XIRawEvent& raw) {
  if (raw.evtype != XI_RawTouchBegin && raw.evtype != XI_RawTouchUpdate && raw.evtype != XI_RawTouchEnd)
    return nullptr;
  // Servers before XInput 2.2 left the source 0.
  Device& device = DeviceOf(raw.sourceid != 0 ? raw.sourceid : raw.deviceid);
  if (device.stale) {
    device.axes = reader_(device.id);
    device.stale = false;
  }
  const unsigned int id = static_cast<unsigned int>(raw.detail);
  auto touch = std::lower_bound(device.touches.begin(), device.touches.end(), id,
                                [](const Touch& t, unsigned int key) { return t.id < key; });
  const bool known = touch != device.touches.end() && touch->id == id;
  if (raw.evtype == XI_RawTouchEnd) {
    if (!known) return nullptr;
    device.touches.erase(touch);
  } else {
    if (!known) {
      if (raw.evtype != XI_RawTouchBegin) return nullptr;
      // An axis the begin does not carry starts at its minimum.
      touch = device.touches.insert(touch, Touch{id, {0, 0}});
    }
    double value = 0;
    if (ValueOf(raw.valuators, device.axes.x, value)) touch->at.x = Units(value - device.axes.minX);
    if (ValueOf(raw.valuators, device.axes.y, value)) touch->at.y = Units(value - device.axes.minY);
  }
  device.points.clear();
  for (const Touch& t : device.touches) device.points.push_back(t.at);
  frame_.device = device.id;
  frame_.rangeX = Range(device.axes.x, device.axes.minX, device.axes.maxX);
  frame_.rangeY = Range(device.axes.y, device.axes.minY, device.axes.maxY);
  frame_.points = device.points.data();
  frame_.touching = static_cast<int>(device.points.size());
  return &frame_;
}

}  // namespace hlv::platform
