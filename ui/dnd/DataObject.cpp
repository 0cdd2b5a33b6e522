#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "helvar/ui/DragDrop.h"

namespace Helvar {
namespace UI {

namespace {

// Blocks by format, in the order their formats were first offered.
class DataObject final : public ImplT<IDataObject, &HLV_ID_IDataObject> {
 public:
  HLVRESULT GetData(std::uint16_t format, void** block, std::size_t* size) override {
    if (!block || !size) return E_INVALIDARG;
    const Entry* entry = Find(format);
    if (!entry || !entry->present) return DV_E_FORMATETC;
    void* copy = std::malloc(entry->bytes.empty() ? 1 : entry->bytes.size());
    if (!copy) return E_OUTOFMEMORY;
    if (!entry->bytes.empty()) std::memcpy(copy, entry->bytes.data(), entry->bytes.size());
    *block = copy;
    *size = entry->bytes.size();
    return S_OK;
  }

  HLVRESULT QueryGetData(std::uint16_t format) override {
    const Entry* entry = Find(format);
    return entry && entry->present ? S_OK : S_FALSE;
  }

  HLVRESULT SetData(std::uint16_t format, void* block, std::size_t size, bool release) override {
    if (!block && size) {
      return E_INVALIDARG;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    HLVRESULT result = S_OK;
    try {
      Entry& entry = Slot(format);
      entry.bytes.assign(bytes, bytes + size);
      entry.present = true;
    } catch (const std::bad_alloc&) {
      result = E_OUTOFMEMORY;
    }
    if (release) std::free(block);
    return result;
  }

  HLVRESULT EnumFormatEtc(IEnumFORMATETC** out) override {
    if (!out) return E_INVALIDARG;
    std::vector<FORMATETC> formats;
    for (const Entry& entry : entries_) formats.push_back(FORMATETC{entry.format, nullptr, 1, -1, 1});
    auto* list = new (std::nothrow) EnumFORMATETC(formats.data(), static_cast<std::uint32_t>(formats.size()));
    *out = list;
    return list ? S_OK : E_OUTOFMEMORY;
  }

  void Announce(std::uint16_t format) { Slot(format); }

 private:
  struct Entry {
    std::uint16_t format;
    bool present;
    std::vector<std::uint8_t> bytes;
  };

  const Entry* Find(std::uint16_t format) const {
    for (const Entry& entry : entries_)
      if (entry.format == format) return &entry;
    return nullptr;
  }
  Entry& Slot(std::uint16_t format) {
    for (Entry& entry : entries_)
      if (entry.format == format) return entry;
    entries_.push_back(Entry{format, false, {}});
    return entries_.back();
  }

  std::vector<Entry> entries_;
};

}  // namespace

IDataObject* CreateDataObject() { return new (std::nothrow) DataObject; }

void AnnounceFormat(IDataObject* data, std::uint16_t format) {
  if (auto* ours = dynamic_cast<DataObject*>(data)) ours->Announce(format);
}

}  // namespace UI
}  // namespace Helvar
