/*
 * Publishes line status, battery flag and battery life from a single stored power status. An
 * Update of any valid item replaces the whole status, so the three items describe the same moment.
 * Battery life is converted when it is read, so a unit chosen with SetParam applies at once,
 * without another Update.
 */
#include "PowerDataSource.h"

#include <algorithm>

#include "TextProtocol.h"

namespace Helvar::datasources {
namespace {
const UID kPowerDataId = {{0xBA8D07C2, 0xFA60, 0x4BBB, {0x84, 0xC4, 0x56, 0x44, 0xFE, 0xA3, 0x53, 0x88}}};
// Indexed by the position in PowerUnits: percent, seconds, minutes, hours, days. The first entry
// stands for percent, which is never divided, and keeps the others aligned. A new unit needs an
// entry in both tables.
const std::uint32_t kSecondsPerUnit[] = {1, 1, 60, 3600, 86400};
}  // namespace

PowerDataSource::PowerDataSource(IDataSource& collection, std::string root)
    : SourceBase(collection, kPowerDataId, L"Power Data", L"System Power Status"),
      root_(std::move(root)),
      units_(PowerUnits()) {}

std::size_t PowerDataSource::GetValue(std::uint32_t index, std::size_t size, void* out) {
  switch (index) {
    case 0: return CopyValue<std::uint32_t>(status_.acLineStatus, size, out);
    case 1: return CopyValue<std::uint32_t>(status_.batteryFlag, size, out);
    case 2:
      if (unit_ == 0) return CopyValue<std::uint32_t>(status_.batteryLifePercent, size, out);
      // Whole units only, rounded down: 5400 seconds read as 90 in minutes and as 1 in hours.
      return CopyValue<std::uint32_t>(status_.batteryLifeTime / kSecondsPerUnit[unit_], size, out);
    default: return NoValue<std::uint32_t>(out);
  }
}

std::size_t PowerDataSource::GetMaximum(std::uint32_t index, std::size_t size, void* out) {
  if (index < 2) return CopyValue<std::uint32_t>(255, size, out);
  if (index != 2) return NoValue<std::uint32_t>(out);
  if (unit_ == 0) return CopyValue<std::uint32_t>(100, size, out);
  // Divided by the same entry as the value, so the remaining time and its limit stay comparable.
  return CopyValue<std::uint32_t>(status_.batteryFullLifeTime / kSecondsPerUnit[unit_], size, out);
}

std::size_t PowerDataSource::GetMinimum(std::uint32_t index, std::size_t size, void* out) {
  if (!IsValid(index)) return NoValue<std::uint32_t>(out);
  return CopyValue<std::uint32_t>(0, size, out);
}

std::uint32_t PowerDataSource::GetValueType(std::uint32_t index) {
  // The two status items are codes that fit in a byte, which is also why their maximum is 255.
  if (index < 2) return DATA_TYPE::BYTE;
  return index == 2 ? DATA_TYPE::UNSIGNED : DATA_TYPE::INVALID;
}

std::size_t PowerDataSource::GetUnit(std::uint32_t index, std::size_t n, wchar_t* buf) {
  return index == 2 ? CopyText(units_.Text(unit_), n, buf) : 0;
}

std::size_t PowerDataSource::GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) {
  static const wchar_t* const names[] = {L"AC Line Status", L"Battery Status", L"Life Time"};
  return IsValid(index) ? CopyText(Translated(names[index]), n, buf) : 0;
}

HLVRESULT PowerDataSource::Update(std::uint32_t index, const wchar_t*) {
  if (!IsValid(index)) return E_INVALIDARG;
  auto status = hlv::platform::ReadPowerStatus(root_);
  // The old status is kept on failure, and the items go on returning it.
  if (!status) return E_FAIL;
  status_ = *status;
  // An unknown percentage (255) and a battery reporting above full read as 100.
  status_.batteryLifePercent = std::min<std::uint8_t>(status_.batteryLifePercent, 100);
  return S_OK;
}

HLVRESULT PowerDataSource::SetParam(std::uint32_t index, const wchar_t* param) {
  // Only battery life has a choice of unit. Find leaves unit_ alone when the text is null or not
  // in the table.
  if (index != 2 || !units_.Find(param, unit_)) return E_INVALIDARG;
  return S_OK;
}

std::size_t PowerDataSource::GetUnitList(std::uint32_t index, std::size_t n, wchar_t* buf) {
  return index == 2 ? CopyUnitList(units_.Table(), n, buf) : 0;
}

}  // namespace Helvar::datasources
