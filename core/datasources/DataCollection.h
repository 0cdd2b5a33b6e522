#pragma once
// The built-in collection of the seven data sources. The reference count
// belongs to the object wrapper that the collection's factory creates; every
// source forwards its AddRef and Release here.
#include <memory>
#include <string>

#include "CoreDataSource.h"
#include "helvar/ObjectFactory.h"
#include "CpuUsageSource.h"
#include "DiskUsageSource.h"
#include "MiscDataSource.h"
#include "PowerDataSource.h"
#include "RamUsageSource.h"
#include "SystemDataSource.h"

namespace Helvar::datasources {

class DataCollection : public IDataSource {
 public:
  // `root` is where the system facts are read ("/" for the live system).
  explicit DataCollection(const std::string& root = "/");
  ~DataCollection() override = default;

  static const OBJECT_INFO STATIC_OBJECT_INFO;

  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  HLVRESULT GetID(UID* out) override;
  std::size_t GetName(std::size_t n, wchar_t* buf) override;
  std::size_t GetDescription(std::size_t n, wchar_t* buf) override;
  std::uint32_t GetDataCount() override { return 7; }
  HLVRESULT GetData(std::uint32_t index, IData** out) override;
  HLVRESULT FindData(const UID& id, IData** out) override;

 private:
  SourceBase* Source(std::uint32_t index);

  SystemDataSource system_;
  CoreDataSource core_;
  CpuUsageSource cpu_;
  RamUsageSource ram_;
  DiskUsageSource disk_;
  PowerDataSource power_;
  MiscDataSource misc_;
};

// The wrapper and factory under which the core registers the collection.
using DataCollectionObject = ObjectT<DataCollection>;
using DataSourceFactory = ObjectFactoryT<DataCollectionObject>;

}  // namespace Helvar::datasources
