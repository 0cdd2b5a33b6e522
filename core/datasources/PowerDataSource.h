#pragma once
#include <string>

#include "SourceBase.h"
#include "platform/sysinfo/SystemFacts.h"

namespace Helvar::datasources {

// AC line status (item 0), battery flag (item 1) and battery life (item 2,
// as a percentage or a time in a chosen unit), as the system power status
// reports them.
class PowerDataSource : public SourceBase {
 public:
  // `root` is the folder under which sys/class/power_supply is read.
  PowerDataSource(IDataSource& collection, std::string root);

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
  std::string root_;
  UnitChoice units_;
  std::uint32_t unit_ = 0;
  hlv::platform::PowerStatus status_;
};

}  // namespace Helvar::datasources
