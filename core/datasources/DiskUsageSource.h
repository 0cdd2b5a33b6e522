#pragma once
#include "SourceBase.h"

namespace Helvar::datasources {

// Free space (item 0, in a chosen unit) and free clusters (item 1) of the
// file system holding the update parameter's path.
class DiskUsageSource : public SourceBase {
 public:
  explicit DiskUsageSource(IDataSource& collection);

  std::uint32_t GetCount() override { return 2; }
  std::size_t GetValue(std::uint32_t index, std::size_t size, void* out) override;
  std::size_t GetMaximum(std::uint32_t index, std::size_t size, void* out) override;
  std::size_t GetMinimum(std::uint32_t index, std::size_t size, void* out) override;
  std::uint32_t GetValueType(std::uint32_t index) override;
  std::size_t GetUnit(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::size_t GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::size_t GetParamHelp(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::uint32_t GetInterval(std::uint32_t index) override;
  HLVRESULT Update(std::uint32_t index, const wchar_t* param) override;
  HLVRESULT SetParam(std::uint32_t index, const wchar_t* param) override;
  std::size_t GetUnitList(std::uint32_t index, std::size_t n, wchar_t* buf) override;

 private:
  UnitChoice units_;
  std::uint32_t unit_ = 0;
  std::uint64_t free_ = 0, total_ = 0;  // scaled by the unit at update time
  std::uint32_t freeClusters_ = 0, totalClusters_ = 0;
};

}  // namespace Helvar::datasources
