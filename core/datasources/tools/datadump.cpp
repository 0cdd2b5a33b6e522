// Prints every source of the data collection and each item once, for a
// person to read: name, type, unit, value and bounds after one refresh, then
// the free space of every mounted disk.
#include <chrono>
#include <cinttypes>
#include <cstring>
#include <cstdio>
#include <string>
#include <thread>

#include "../DataCollection.h"
#include "helvar/Identifiers.h"
#include "helvar/Utils.h"
#include "platform/sysinfo/SystemFacts.h"

using namespace Helvar;

namespace {

std::wstring TextOf(std::size_t (IData::*slot)(std::uint32_t, std::size_t, wchar_t*), IData& data,
                    std::uint32_t item) {
  wchar_t buffer[512];
  return (data.*slot)(item, 512, buffer) ? buffer : L"";
}

std::wstring ValueOf(std::size_t (IData::*slot)(std::uint32_t, std::size_t, void*), IData& data,
                     std::uint32_t item) {
  unsigned char bytes[1024] = {};
  std::size_t size = (data.*slot)(item, sizeof bytes - sizeof(wchar_t), bytes);
  if (size == 0) return L"-";
  if (data.GetValueType(item) == DATA_TYPE::TEXT) return reinterpret_cast<wchar_t*>(bytes);
  std::uint64_t value = 0;
  std::memcpy(&value, bytes, size < 8 ? size : 8);
  return std::to_wstring(value);
}

// The free space of every mounted real file system, as the disk source
// answers for its mount point.
void PrintDisks(IDataSource& collection) {
  IData* disk = nullptr;
  if (Failed(collection.GetData(4, &disk))) return;
  disk->SetParam(0, L"B");
  std::printf("Mounted disks\n");
  for (const std::string& mount : hlv::platform::ListRealMounts()) {
    const std::wstring path = wxString::FromUTF8(mount).ToStdWstring();
    if (Failed(disk->Update(0, path.c_str()))) continue;
    std::printf("  %-24s free %ls of %ls bytes\n", mount.c_str(), ValueOf(&IData::GetValue, *disk, 0).c_str(),
                ValueOf(&IData::GetMaximum, *disk, 0).c_str());
  }
  disk->Release();
}

}  // namespace

int main() {
  Utils::Initial();
  IDataSource* collection = nullptr;
  if (Failed(ObjectT<datasources::DataCollection>::Create(&HLV_MODULE, nullptr, HLV_ID_IDataSource,
                                                          reinterpret_cast<void**>(&collection))))
    return 1;
  // The processor source needs two snapshots a second apart.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  for (std::uint32_t s = 0; s < collection->GetDataCount(); ++s) {
    IData* data = nullptr;
    collection->GetData(s, &data);
    wchar_t name[128];
    data->GetName(128, name);
    std::printf("%ls (%u items)\n", name, data->GetCount());
    data->Update(0xFFFFFFFF, nullptr);
    for (std::uint32_t i = 0; i < data->GetCount(); ++i) {
      data->Update(i, nullptr);
      std::printf("  %-24ls type %3u  %ls %ls  [%ls .. %ls]\n", TextOf(&IData::GetItemName, *data, i).c_str(),
                  data->GetValueType(i), ValueOf(&IData::GetValue, *data, i).c_str(),
                  TextOf(&IData::GetUnit, *data, i).c_str(), ValueOf(&IData::GetMinimum, *data, i).c_str(),
                  ValueOf(&IData::GetMaximum, *data, i).c_str());
    }
    data->Release();
  }
  PrintDisks(*collection);
  const bool released = collection->Release() == 0;
  Utils::Cleanup();
  return released ? 0 : 1;
}
