#pragma once
// Data items and collections whose every answer a test sets: well-behaved
// values of each type, and hostile ones (names and lists that never end,
// sizes beyond the buffer, absurd lengths).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/object/tests/RefCountedStub.h"
#include "helvar/DataSource.h"
#include "helvar/Identifiers.h"

namespace Helvar::test {

template <class T>
std::vector<unsigned char> Bytes(T value) {
  std::vector<unsigned char> bytes(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

struct FakeValue {
  std::wstring name;  // empty: the item gives no name
  std::uint32_t type = DATA_TYPE::SIGNED;
  std::vector<unsigned char> current, maximum, minimum;  // empty: no reading
  std::size_t reportedSize = 0;                          // answered instead of the bytes' count when set
  std::wstring text;                                     // of a TEXT value
  bool fillsBuffer = false;                              // writes the whole buffer, no zero anywhere
  std::wstring units;                                    // the raw list, zeros included; empty: none
  std::wstring unit;
  std::wstring help;
  std::uint32_t interval = 0xFFFFFFFF;
  std::wstring updateText, invokeText;
  std::size_t claimedTextLength = 0;  // answered to every length query when set
  HLVRESULT updateResult = S_OK;
};

class FakeData final : public stubs::RefCountedStub<IData> {
 public:
  FakeData(const UID& id, std::wstring name, std::vector<FakeValue> values)
      : id(id), name(std::move(name)), values(std::move(values)) {}

  HLVRESULT GetID(UID* out) override;
  std::size_t GetName(std::size_t n, wchar_t* buf) override;
  std::size_t GetDescription(std::size_t n, wchar_t* buf) override;
  HLVRESULT GetSource(IDataSource** out) override;
  std::uint32_t GetCount() override { return static_cast<std::uint32_t>(values.size()); }
  std::size_t GetValue(std::uint32_t index, std::size_t size, void* out) override;
  std::size_t GetMaximum(std::uint32_t index, std::size_t size, void* out) override;
  std::size_t GetMinimum(std::uint32_t index, std::size_t size, void* out) override;
  std::uint32_t GetItemIndex(std::uint32_t itemId) override;
  std::uint32_t GetItemID(std::uint32_t index) override;
  std::uint32_t GetValueType(std::uint32_t index) override;
  std::size_t GetUnit(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::size_t GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::size_t GetParamHelp(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  std::uint32_t GetInterval(std::uint32_t index) override;
  HLVRESULT Update(std::uint32_t index, const wchar_t* param) override;
  std::uint32_t GetReserved() override { return 0; }
  std::size_t GetExtraText(std::uint32_t index, std::uint32_t kind, void*, std::size_t n, wchar_t* buf) override;
  HLVRESULT SetParam(std::uint32_t index, const wchar_t* param) override;
  std::size_t GetUnitList(std::uint32_t index, std::size_t n, wchar_t* buf) override;
  HLVRESULT SetEventHandler(IEventHandler* handler) override;

  UID id;
  std::wstring name, description;
  std::vector<FakeValue> values;
  bool nameFillsBuffer = false;     // GetName writes the whole buffer, no zero
  bool acceptsHandler = false;      // else E_NOTIMPL, as the built-in sources answer
  IEventHandler* handler = nullptr; // the one given last (not counted)
  std::vector<std::wstring> updates;
  std::wstring lastParam;
  // Item ids are the index plus this.
  std::uint32_t idBase = 100;
};

class FakeCollection final : public stubs::RefCountedStub<IDataSource> {
 public:
  FakeCollection(const UID& id, std::wstring name) : id(id), name(std::move(name)) {}
  ~FakeCollection() override {
    for (FakeData* item : items) item->Release();
  }
  // Takes over the caller's reference.
  FakeData* Add(FakeData* item) {
    items.push_back(item);
    return item;
  }

  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  HLVRESULT GetID(UID* out) override;
  std::size_t GetName(std::size_t n, wchar_t* buf) override;
  std::size_t GetDescription(std::size_t n, wchar_t* buf) override;
  std::uint32_t GetDataCount() override { return static_cast<std::uint32_t>(items.size()); }
  HLVRESULT GetData(std::uint32_t index, IData** out) override;
  HLVRESULT FindData(const UID& id, IData** out) override;

  UID id;
  std::wstring name, description;
  std::vector<FakeData*> items;
};

// Hands out the one collection it holds (one reference each time).
class FakeCollectionFactory final : public stubs::RefCountedStub<IObjectFactory> {
 public:
  explicit FakeCollectionFactory(FakeCollection* collection) : collection_(collection) {
    if (collection_) collection_->AddRef();
  }
  ~FakeCollectionFactory() override {
    if (collection_) collection_->Release();
  }
  HLVRESULT CreateInstance(IUnknown* outer, const UID& iid, void** out) override {
    return CreateInstance(nullptr, outer, iid, out);
  }
  HLVRESULT LockServer(bool) override { return S_OK; }
  // A factory without a collection fails, as a broken plug-in's would.
  HLVRESULT CreateInstance(MODULE*, IUnknown*, const UID& iid, void** out) override {
    if (!collection_) return E_FAIL;
    return collection_->QueryInterface(iid, out);
  }
  const OBJECT_INFO* GetInfo() override { return nullptr; }

 private:
  FakeCollection* collection_;
};

}  // namespace Helvar::test
