#pragma once
#include <string>

#include "SourceBase.h"

namespace Helvar::datasources {

// Twelve text facts about the system, the machine, the user and the clock.
class SystemDataSource : public SourceBase {
 public:
  // `root` is the folder under which etc/os-release and proc/cpuinfo are read.
  SystemDataSource(IDataSource& collection, std::string root);

  std::uint32_t GetCount() override { return 12; }
  std::size_t GetValue(std::uint32_t index, std::size_t size, void* out) override;
  std::size_t GetMaximum(std::uint32_t, std::size_t, void*) override { return 0; }
  std::size_t GetMinimum(std::uint32_t, std::size_t, void*) override { return 0; }
  std::uint32_t GetValueType(std::uint32_t index) override;
  std::size_t GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::size_t GetParamHelp(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::uint32_t GetInterval(std::uint32_t index) override;
  HLVRESULT Update(std::uint32_t index, const wchar_t* param) override;

  // "DD:HH:MM:SS" of a millisecond count (days may take more digits).
  static std::wstring FormatUptime(std::uint64_t ms);
  // Installed memory: "N MB" below 1024 MB, else "N.N GB".
  static std::wstring FormatMemory(std::uint64_t bytes);

 private:
  void Refresh(std::uint32_t index, const wchar_t* param);

  std::string root_;
  std::wstring texts_[12];
};

}  // namespace Helvar::datasources
