#pragma once
// The picker's update interval: a number and a unit on the screen, signed
// 32-bit milliseconds in the record.
#include <cstdint>

#include <wx/string.h>

namespace Helvar::picker {

// Entries of the unit choice, in order.
enum IntervalUnit : int { MILLISECONDS = 0, SECONDS, MINUTES, HOURS, DAYS, UNIT_COUNT };

struct ShownInterval {
  std::uint32_t number;
  IntervalUnit unit;
};

// In the largest unit of which `ms` holds one whole; the remainder is dropped.
ShownInterval ShowInterval(std::uint32_t ms);

// The number text (0 when it is not a whole number, negative or not) in
// `unit` (milliseconds for a unit outside the choice), clamped to what the
// record holds; a clamp is logged.
std::int32_t IntervalOf(const wxString& number, int unit);

}  // namespace Helvar::picker
