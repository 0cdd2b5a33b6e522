#pragma once
#include <vector>

#include "SourceBase.h"

namespace Helvar::datasources {

// Load per processor (items 1..n, "CPU #0" first) and overall (item 0), in
// percent or in microseconds of busy time between the last two refreshes.
// The snapshots are process-wide: one refresh serves every item and object.
class CpuUsageSource : public SourceBase {
 public:
  explicit CpuUsageSource(IDataSource& collection);

  std::uint32_t GetCount() override;
  std::size_t GetValue(std::uint32_t index, std::size_t size, void* out) override;
  std::size_t GetMaximum(std::uint32_t index, std::size_t size, void* out) override;
  std::size_t GetMinimum(std::uint32_t index, std::size_t size, void* out) override;
  std::uint32_t GetValueType(std::uint32_t index) override;
  std::size_t GetUnit(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::size_t GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::uint32_t GetInterval(std::uint32_t index) override;
  HLVRESULT Update(std::uint32_t index, const wchar_t* param) override;
  HLVRESULT SetParam(std::uint32_t index, const wchar_t* param) override;
  std::size_t GetUnitList(std::uint32_t index, std::size_t n, wchar_t* buf) override;

 private:
  // Busy and total time of an item between the two snapshots, 100 ns units.
  void Delta(std::uint32_t index, std::uint64_t& busy, std::uint64_t& total) const;

  std::vector<bool> microseconds_;  // per item: false = percent
};

}  // namespace Helvar::datasources
