/*
 * Converts between milliseconds and a number with a unit, both ways through one table of unit
 * lengths indexed by the enum.
 */
#include "UpdateInterval.h"

#include <limits>

#include "helvar/Log.h"

namespace Helvar::picker {

namespace {

constexpr std::uint32_t kUnitMs[UNIT_COUNT] = {1, 1000, 60000, 3600000, 86400000};

}  // namespace

ShownInterval ShowInterval(std::uint32_t ms) {
  // From the largest unit down: 90000 is below an hour but holds 60000, so it shows as 1 minute.
  for (int unit = DAYS; unit > MILLISECONDS; --unit)
    if (ms >= kUnitMs[unit]) return {ms / kUnitMs[unit], static_cast<IntervalUnit>(unit)};
  return {ms, MILLISECONDS};
}

std::int32_t IntervalOf(const wxString& number, int unit) {
  long long value = 0;
  if (!number.ToLongLong(&value) || value < 0) value = 0;
  const long long scale = unit > MILLISECONDS && unit < UNIT_COUNT ? kUnitMs[unit] : 1;
  constexpr long long kLongest = std::numeric_limits<std::int32_t>::max();
  // Dividing the limit avoids overflow in the product: for days 2147483647 / 86400000 gives 24, so
  // 25 days are clamped.
  if (value > kLongest / scale) {
    Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE,
                          L"Update interval %ls x %lld ms is longer than a setting holds; %lld ms kept.",
                          number.wc_str(), scale, kLongest);
    return static_cast<std::int32_t>(kLongest);
  }
  return static_cast<std::int32_t>(value * scale);
}

}  // namespace Helvar::picker
