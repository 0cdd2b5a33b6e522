/*
 * Declares a data source whose single value is supplied by the caller through Update instead of
 * being measured.
 */
#pragma once
#include "SourceBase.h"

namespace Helvar::datasources {

// One text item that holds whatever its update parameter was.
class MiscDataSource : public SourceBase {
 public:
  explicit MiscDataSource(IDataSource& collection);

  std::uint32_t GetCount() override { return 1; }
  std::size_t GetValue(std::uint32_t index, std::size_t size, void* out) override;
  // Text has no range, so both limits write nothing and report 0 for every index.
  std::size_t GetMaximum(std::uint32_t, std::size_t, void*) override { return 0; }
  std::size_t GetMinimum(std::uint32_t, std::size_t, void*) override { return 0; }
  std::uint32_t GetValueType(std::uint32_t index) override;
  std::size_t GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::size_t GetParamHelp(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  // Zero, not a period: the text does not change between calls to Update.
  std::uint32_t GetInterval(std::uint32_t index) override { return IsValid(index) ? 0 : kBadIndex; }
  HLVRESULT Update(std::uint32_t index, const wchar_t* param) override;

 private:
  // Empty until the first Update.
  std::wstring text_;
};

}  // namespace Helvar::datasources
