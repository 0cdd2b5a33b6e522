/*
 * Groups the seven built-in data sources as members of one object and hands them out by position
 * or by id. Source maps a position to a member, GetData adds the reference, and FindData searches
 * the ids and then goes through GetData. The sources live exactly as long as the collection.
 */
#include "DataCollection.h"

#include "TextProtocol.h"
#include "core/components/ComponentManager.h"
#include "helvar/Identifiers.h"

namespace Helvar::datasources {

const OBJECT_INFO DataCollection::STATIC_OBJECT_INFO = {
    CORE_OBJECT_SDK, HLV_ID_CDataSource, HLV_ID_ODataSource, {1, 0, 0, 0},
    L"Data Source",  L"Helvar Data Source Component", nullptr};

// Only the system and power sources take the root folder.
DataCollection::DataCollection(const std::string& root)
    : system_(*this, root), core_(*this), cpu_(*this), ram_(*this), disk_(*this), power_(*this, root), misc_(*this) {}

HLVRESULT DataCollection::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IDataSource*>(this)},
                                {HLV_ID_IDataSource, static_cast<IDataSource*>(this)}});
}

HLVRESULT DataCollection::GetID(UID* out) {
  if (!out) return E_INVALIDARG;
  *out = HLV_ID_ODataSource;
  return S_OK;
}

std::size_t DataCollection::GetName(std::size_t n, wchar_t* buf) {
  return CopyText(Translated(L"Helvar Data Collection"), n, buf);
}

std::size_t DataCollection::GetDescription(std::size_t n, wchar_t* buf) {
  return CopyText(Translated(L"Helvar Data Collection"), n, buf);
}

// The order here is the public index of each source. The 7 must agree with GetDataCount and the
// loop in FindData, which uses the result without a null test.
SourceBase* DataCollection::Source(std::uint32_t index) {
  SourceBase* sources[] = {&system_, &core_, &cpu_, &ram_, &disk_, &power_, &misc_};
  return index < 7 ? sources[index] : nullptr;
}

HLVRESULT DataCollection::GetData(std::uint32_t index, IData** out) {
  SourceBase* source = Source(index);
  if (!out || !source) return E_INVALIDARG;
  // The caller owns this reference and must release it. It counts on the collection, so a held
  // source keeps its siblings alive too.
  source->AddRef();
  *out = source;
  return S_OK;
}

HLVRESULT DataCollection::FindData(const UID& id, IData** out) {
  if (!out) return E_INVALIDARG;
  for (std::uint32_t i = 0; i < 7; ++i) {
    if (Source(i)->Id() == id) return GetData(i, out);
  }
  return E_FAIL;
}

}  // namespace Helvar::datasources

HLV_BUILTIN_COMPONENT(DATA_SOURCE, Helvar::datasources::DataSourceFactory);
