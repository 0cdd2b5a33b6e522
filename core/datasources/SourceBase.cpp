/*
 * Holds what the data sources share: identity, translated names, the way back to the collection,
 * and the unit tables. A unit is stored as a position in its table, which Find looks up from the
 * text given to SetParam.
 */
#include "SourceBase.h"

#include <wx/intl.h>

#include "TextProtocol.h"
#include "helvar/Identifiers.h"

namespace Helvar::datasources {

// A text with no entry in the loaded catalogs comes back unchanged, so the English wording doubles
// as the key.
std::wstring Translated(const wchar_t* text) { return wxGetTranslation(text).ToStdWstring(); }

HLVRESULT SourceBase::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IData*>(this)}, {HLV_ID_IData, static_cast<IData*>(this)}});
}

HLVRESULT SourceBase::GetID(UID* out) {
  if (!out) return E_INVALIDARG;
  *out = id_;
  return S_OK;
}

std::size_t SourceBase::GetName(std::size_t n, wchar_t* buf) { return CopyText(Translated(name_), n, buf); }

std::size_t SourceBase::GetDescription(std::size_t n, wchar_t* buf) {
  return CopyText(Translated(description_), n, buf);
}

HLVRESULT SourceBase::GetSource(IDataSource** out) {
  if (!out) return E_INVALIDARG;
  // The caller receives a counted reference and must release it.
  collection_.AddRef();
  *out = &collection_;
  return S_OK;
}

// The match is exact and case-sensitive: "MB" in DiskUnits gives 3, "mb" gives false. On failure
// `unit` is not written.
bool UnitChoice::Find(const wchar_t* text, std::uint32_t& unit) const {
  if (!text) return false;
  for (std::uint32_t i = 0; i < table_.size(); ++i) {
    if (table_[i] == text) {
      unit = i;
      return true;
    }
  }
  return false;
}

const std::vector<std::wstring>& DiskUnits() {
  static const std::vector<std::wstring> table = {L"%", L"B", L"KB", L"MB", L"GB"};
  return table;
}
// Same order as DiskUnits without the last entry, so a position means the same to ByteShift for
// both.
const std::vector<std::wstring>& RamUnits() {
  static const std::vector<std::wstring> table = {L"%", L"B", L"KB", L"MB"};
  return table;
}
const std::vector<std::wstring>& PowerUnits() {
  static const std::vector<std::wstring> table = {L"%", L"Sec", L"Min", L"Hr", L"Day"};
  return table;
}

}  // namespace Helvar::datasources
