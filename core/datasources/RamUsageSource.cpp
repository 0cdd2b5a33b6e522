/*
 * Reports how much physical memory, address space and swap is still available. Totals are read
 * once and shared by all objects, while each Update stores the available amount of one item. That
 * amount is scaled to the item's unit as it is stored, so after SetParam the item must be updated
 * before its value is read again.
 */
#include "RamUsageSource.h"

#include <array>

#include "TextProtocol.h"
#include "platform/sysinfo/SystemFacts.h"

namespace Helvar::datasources {
namespace {

const UID kRamUsageId = {{0x766A81E5, 0xFC74, 0x4C10, {0x90, 0x20, 0x27, 0x28, 0x08, 0x57, 0xB1, 0xCB}}};

// Totals are read once per process: physical, virtual, page file.
const std::uint64_t* Totals() {
  // The static initialiser runs once, even with several threads. If the memory status cannot be
  // read, all three totals stay 0 and percentages have no value.
  static const auto totals = [] {
    std::array<std::uint64_t, 3> t{};
    if (auto status = hlv::platform::ReadMemoryStatus())
      t = {status->totalPhysical, hlv::platform::ReadAddressSpace().total, status->totalPageFile};
    return t;
  }();
  return totals.data();
}

}  // namespace

RamUsageSource::RamUsageSource(IDataSource& collection)
    : SourceBase(collection, kRamUsageId, L"RAM Usage", L"Available Memory Count"), units_(RamUnits()) {
  // Makes the one-time read happen at construction instead of at the first value request.
  Totals();
}

std::size_t RamUsageSource::GetValue(std::uint32_t index, std::size_t size, void* out) {
  if (!IsValid(index)) return NoValue<std::uint64_t>(out);
  if (unit_[index] != 0) return CopyValue(available_[index], size, out);
  // The share that is still available; no value while the total is 0 (no swap).
  if (Totals()[index] == 0) return NoValue<std::uint64_t>(out);
  // The total is in bytes, so this relies on percent having a shift of 0 in Update. With 4 GiB
  // available of 16 GiB the result is 25.
  return CopyValue<std::uint64_t>(available_[index] * 100 / Totals()[index], size, out);
}

std::size_t RamUsageSource::GetMaximum(std::uint32_t index, std::size_t size, void* out) {
  if (!IsValid(index)) return NoValue<std::uint64_t>(out);
  if (unit_[index] == 0) return CopyValue<std::uint64_t>(100, size, out);
  // Totals are kept in bytes and shifted here, to match the amounts Update has scaled. With a
  // shift of 20, 17,179,869,184 bytes become 16384.
  return CopyValue<std::uint64_t>(Totals()[index] >> ByteShift(unit_[index]), size, out);
}

std::size_t RamUsageSource::GetMinimum(std::uint32_t index, std::size_t size, void* out) {
  if (!IsValid(index)) return NoValue<std::uint64_t>(out);
  return CopyValue<std::uint64_t>(0, size, out);
}

std::uint32_t RamUsageSource::GetValueType(std::uint32_t index) {
  return IsValid(index) ? DATA_TYPE::UNSIGNED : DATA_TYPE::INVALID;
}

std::size_t RamUsageSource::GetUnit(std::uint32_t index, std::size_t n, wchar_t* buf) {
  return IsValid(index) ? CopyText(units_.Text(unit_[index]), n, buf) : 0;
}

std::size_t RamUsageSource::GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) {
  static const wchar_t* const names[] = {L"Physical Memory", L"Virtual Memory", L"Page File"};
  return IsValid(index) ? CopyText(Translated(names[index]), n, buf) : 0;
}

HLVRESULT RamUsageSource::Update(std::uint32_t index, const wchar_t*) {
  if (!IsValid(index)) return E_INVALIDARG;
  std::uint64_t available = 0;
  // Address space has its own reader, so this item does not depend on the memory status and has no
  // failure path.
  if (index == 1) {
    available = hlv::platform::ReadAddressSpace().available;
  } else {
    auto status = hlv::platform::ReadMemoryStatus();
    if (!status) return E_FAIL;
    available = index == 0 ? status->availablePhysical : status->availablePageFile;
  }
  available_[index] = available >> ByteShift(unit_[index]);
  return S_OK;
}

HLVRESULT RamUsageSource::SetParam(std::uint32_t index, const wchar_t* param) {
  // The index is tested first, so unit_ is never addressed out of range. Find changes the entry
  // only on a match.
  if (!IsValid(index) || !units_.Find(param, unit_[index])) return E_INVALIDARG;
  return S_OK;
}

std::size_t RamUsageSource::GetUnitList(std::uint32_t index, std::size_t n, wchar_t* buf) {
  return IsValid(index) ? CopyUnitList(units_.Table(), n, buf) : 0;
}

}  // namespace Helvar::datasources
