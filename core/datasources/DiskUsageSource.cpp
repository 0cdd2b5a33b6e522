/*
 * Reports free space and free clusters of a file system from figures stored by the last Update.
 * The two items are refreshed separately, each with its own path, so they may describe different
 * file systems. Space is scaled to the chosen unit while it is stored, so after SetParam an Update
 * of item 0 must come before the next read.
 */
#include "DiskUsageSource.h"

#include <wx/string.h>

#include "TextProtocol.h"
#include "platform/sysinfo/SystemFacts.h"

namespace Helvar::datasources {
namespace {
const UID kDiskUsageId = {{0x529DD40A, 0x12A4, 0x4196, {0xAF, 0x7A, 0x9A, 0x17, 0x49, 0x43, 0x13, 0x4B}}};
}

DiskUsageSource::DiskUsageSource(IDataSource& collection)
    : SourceBase(collection, kDiskUsageId, L"Hard Disk Usage", L"Free Disk Space Count"), units_(DiskUnits()) {}

std::size_t DiskUsageSource::GetValue(std::uint32_t index, std::size_t size, void* out) {
  if (index == 1) return CopyValue<std::uint64_t>(freeClusters_, size, out);
  if (index != 0) return NoValue<std::uint64_t>(out);
  // Any unit but percent returns the stored figure as it is, because Update has already scaled it.
  if (unit_ != 0) return CopyValue(free_, size, out);
  if (total_ == 0) return NoValue<std::uint64_t>(out);  // no share of nothing
  // Both figures were shifted by the same amount, so their ratio holds: 50 free of 200 gives 25.
  // Multiplying first keeps the integer division from yielding 0.
  return CopyValue<std::uint64_t>(free_ * 100 / total_, size, out);
}

std::size_t DiskUsageSource::GetMaximum(std::uint32_t index, std::size_t size, void* out) {
  if (index == 1) return CopyValue<std::uint64_t>(totalClusters_, size, out);
  if (index != 0) return NoValue<std::uint64_t>(out);
  // In percent the limit is fixed. Otherwise it is the stored total, on the same scale as the free
  // space.
  return CopyValue<std::uint64_t>(unit_ == 0 ? 100 : total_, size, out);
}

std::size_t DiskUsageSource::GetMinimum(std::uint32_t index, std::size_t size, void* out) {
  if (!IsValid(index)) return NoValue<std::uint64_t>(out);
  return CopyValue<std::uint64_t>(0, size, out);
}

std::uint32_t DiskUsageSource::GetValueType(std::uint32_t index) {
  return IsValid(index) ? DATA_TYPE::UNSIGNED : DATA_TYPE::INVALID;
}

std::size_t DiskUsageSource::GetUnit(std::uint32_t index, std::size_t n, wchar_t* buf) {
  // Clusters are a plain count, so only item 0 has a unit.
  return index == 0 ? CopyText(units_.Text(unit_), n, buf) : 0;
}

std::size_t DiskUsageSource::GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) {
  if (index == 0) return CopyText(Translated(L"Driver Space"), n, buf);
  if (index == 1) return CopyText(Translated(L"Driver Cluster"), n, buf);
  return 0;
}

std::size_t DiskUsageSource::GetParamHelp(std::uint32_t index, std::size_t n, wchar_t* buf) {
  if (!IsValid(index)) return 0;
  return CopyText(Translated(L"The update parameter takes a path to count free space of a disk drive, returning "
                             L"current disk drive data as default.") +
                      L"\n" + Translated(L"Example: C:\\"),
                  n, buf);
}

std::uint32_t DiskUsageSource::GetInterval(std::uint32_t index) { return IsValid(index) ? 60000 : kBadIndex; }

HLVRESULT DiskUsageSource::Update(std::uint32_t index, const wchar_t* param) {
  if (!IsValid(index)) return E_INVALIDARG;
  // A null or empty path means the file system of the current folder.
  auto space = hlv::platform::ReadDiskSpace(param ? wxString(param).utf8_string() : std::string());
  // A failed read returns before any member changes, so the previous figures stay readable.
  if (!space) return E_FAIL;
  if (index == 0) {
    // The shift rounds down to whole units: with a shift of 20, 3,221,225,472 bytes are stored as
    // 3072.
    free_ = space->freeBytes >> ByteShift(unit_);
    total_ = space->totalBytes >> ByteShift(unit_);
  } else {
    freeClusters_ = space->freeClusters;
    totalClusters_ = space->totalClusters;
  }
  return S_OK;
}

HLVRESULT DiskUsageSource::SetParam(std::uint32_t index, const wchar_t* param) {
  // Find writes unit_ only on a match, so a null or unknown text leaves the current unit in force.
  if (index != 0 || !units_.Find(param, unit_)) return E_INVALIDARG;
  return S_OK;
}

std::size_t DiskUsageSource::GetUnitList(std::uint32_t index, std::size_t n, wchar_t* buf) {
  return index == 0 ? CopyUnitList(units_.Table(), n, buf) : 0;
}

}  // namespace Helvar::datasources
