#pragma once
#include "SourceBase.h"

namespace Helvar::datasources {

// The framework's own object statistics for the core or one plug-in module.
class CoreDataSource : public SourceBase {
 public:
  // How a plug-in's module record is found: null when there is no plug-in
  // manager, the id is not listed, or the plug-in was never initialised.
  using PluginModuleLookup = MODULE* (*)(const UID& pluginId);
  // The plug-in manager registers its lookup while it exists (null clears it).
  static void SetPluginModuleLookup(PluginModuleLookup lookup);

  explicit CoreDataSource(IDataSource& collection);

  std::uint32_t GetCount() override { return 6; }
  std::size_t GetValue(std::uint32_t index, std::size_t size, void* out) override;
  std::size_t GetMaximum(std::uint32_t index, std::size_t size, void* out) override;
  std::size_t GetMinimum(std::uint32_t index, std::size_t size, void* out) override;
  std::uint32_t GetValueType(std::uint32_t index) override;
  std::size_t GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::size_t GetParamHelp(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::uint32_t GetInterval(std::uint32_t index) override { return IsValid(index) ? 1000 : kBadIndex; }
  HLVRESULT Update(std::uint32_t index, const wchar_t* param) override;

 private:
  std::uint32_t values_[6] = {};
};

}  // namespace Helvar::datasources
