#pragma once
#include "SourceBase.h"

namespace Helvar::datasources {

// Available physical memory, virtual address space and swap ("Page File"),
// each as a share of its total or in a chosen unit.
class RamUsageSource : public SourceBase {
 public:
  explicit RamUsageSource(IDataSource& collection);

  std::uint32_t GetCount() override { return 3; }
  std::size_t GetValue(std::uint32_t index, std::size_t size, void* out) override;
  std::size_t GetMaximum(std::uint32_t index, std::size_t size, void* out) override;
  std::size_t GetMinimum(std::uint32_t index, std::size_t size, void* out) override;
  std::uint32_t GetValueType(std::uint32_t index) override;
  std::size_t GetUnit(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::size_t GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::uint32_t GetInterval(std::uint32_t index) override { return IsValid(index) ? 1000 : kBadIndex; }
  HLVRESULT Update(std::uint32_t index, const wchar_t* param) override;
  HLVRESULT SetParam(std::uint32_t index, const wchar_t* param) override;
  std::size_t GetUnitList(std::uint32_t index, std::size_t n, wchar_t* buf) override;

 private:
  UnitChoice units_;
  std::uint32_t unit_[3] = {0, 0, 0};
  std::uint64_t available_[3] = {0, 0, 0};  // scaled by the item's unit at update time
};

}  // namespace Helvar::datasources
