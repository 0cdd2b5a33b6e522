/*
 * Answers queries about data items and collections from public fields that a test fills in
 * beforehand. An index is checked against the values first; texts then pass through one copying
 * helper and raw readings through another, and both take a null buffer as a question for the size.
 * Some fields override the honest answer with a false size or an endless text. Calls can also
 * change the fields: choosing a unit from the raw list changes the unit reported later, and
 * updates are recorded for the test to inspect.
 */
#include "FakeData.h"

#include <algorithm>

namespace Helvar::test {

namespace {

// A null buffer asks for the size with its zero, while a copy answers the characters without it.
// For "abc" that is 4, and with room for 3 it writes "ab" and answers 2.
std::size_t Copy(const std::wstring& text, std::size_t n, wchar_t* buf) {
  if (text.empty()) return 0;
  if (!buf) return text.size() + 1;
  // Must come before n - 1, which would wrap to a huge count.
  if (n == 0) return 0;
  const std::size_t count = std::min(text.size(), n - 1);
  std::wmemcpy(buf, text.data(), count);
  buf[count] = 0;
  return count;
}

// Readings are copied whole or not at all, since a cut number would be a wrong one. The false size
// is answered only after a real copy; the size query stays honest.
std::size_t CopyBytes(const FakeValue& value, const std::vector<unsigned char>& bytes, std::size_t size, void* out) {
  if (bytes.empty()) return 0;
  if (!out) return bytes.size();
  if (size < bytes.size()) return 0;
  std::memcpy(out, bytes.data(), bytes.size());
  return value.reportedSize ? value.reportedSize : bytes.size();
}

}  // namespace

HLVRESULT FakeData::GetID(UID* out) {
  if (!out) return E_INVALIDARG;
  *out = id;
  return S_OK;
}

std::size_t FakeData::GetName(std::size_t n, wchar_t* buf) {
  // A size query has no buffer to fill and falls through to the ordinary answer.
  if (nameFillsBuffer && buf && n) {
    std::wmemset(buf, L'N', n);
    return n;
  }
  return Copy(name, n, buf);
}

std::size_t FakeData::GetDescription(std::size_t n, wchar_t* buf) { return Copy(description, n, buf); }

HLVRESULT FakeData::GetSource(IDataSource** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

std::size_t FakeData::GetValue(std::uint32_t index, std::size_t size, void* out) {
  if (index >= values.size()) return 0;
  const FakeValue& value = values[index];
  if (value.type != DATA_TYPE::TEXT) return CopyBytes(value, value.current, size, out);
  if (value.fillsBuffer && out) {
    // Sizes here are in bytes, so the fill count is divided down to whole characters.
    std::wmemset(static_cast<wchar_t*>(out), L'T', size / sizeof(wchar_t));
    return size;
  }
  // Unlike the text helper, this counts the closing zero in the answer to a copy too.
  const std::size_t bytes = (value.text.size() + 1) * sizeof(wchar_t);
  if (!out) return bytes;
  if (size < bytes) return 0;
  std::memcpy(out, value.text.c_str(), bytes);
  return bytes;
}

std::size_t FakeData::GetMaximum(std::uint32_t index, std::size_t size, void* out) {
  return index < values.size() ? CopyBytes(values[index], values[index].maximum, size, out) : 0;
}

std::size_t FakeData::GetMinimum(std::uint32_t index, std::size_t size, void* out) {
  return index < values.size() ? CopyBytes(values[index], values[index].minimum, size, out) : 0;
}

std::uint32_t FakeData::GetItemIndex(std::uint32_t itemId) {
  // The first comparison guards the unsigned subtraction: with a base of 100, id 99 would wrap,
  // while id 102 gives index 2 if there are three values.
  return itemId >= idBase && itemId - idBase < values.size() ? itemId - idBase : 0xFFFFFFFF;
}

std::uint32_t FakeData::GetItemID(std::uint32_t index) { return index < values.size() ? index + idBase : 0xFFFFFFFF; }

std::uint32_t FakeData::GetValueType(std::uint32_t index) {
  return index < values.size() ? values[index].type : DATA_TYPE::INVALID;
}

std::size_t FakeData::GetUnit(std::uint32_t index, std::size_t n, wchar_t* buf) {
  return index < values.size() ? Copy(values[index].unit, n, buf) : 0;
}

std::size_t FakeData::GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) {
  return index < values.size() ? Copy(values[index].name, n, buf) : 0;
}

std::size_t FakeData::GetParamHelp(std::uint32_t index, std::size_t n, wchar_t* buf) {
  return index < values.size() ? Copy(values[index].help, n, buf) : 0;
}

std::uint32_t FakeData::GetInterval(std::uint32_t index) {
  return index < values.size() ? values[index].interval : 0xFFFFFFFF;
}

HLVRESULT FakeData::Update(std::uint32_t index, const wchar_t* param) {
  // Recorded before the index is checked, so refused updates show up as well; a null parameter is
  // kept as an empty text.
  updates.push_back(param ? param : L"");
  return index < values.size() ? values[index].updateResult : E_INVALIDARG;
}

std::size_t FakeData::GetExtraText(std::uint32_t index, std::uint32_t kind, void*, std::size_t n, wchar_t* buf) {
  if (index >= values.size()) return 0;
  if (values[index].claimedTextLength) return values[index].claimedTextLength;
  return Copy(kind == 1 ? values[index].updateText : kind == 2 ? values[index].invokeText : std::wstring(), n, buf);
}

HLVRESULT FakeData::SetParam(std::uint32_t index, const wchar_t* param) {
  if (index >= values.size() || !param) return E_INVALIDARG;
  const std::wstring& units = values[index].units;
  // Steps over each entry and its zero: in "%", "MB" and an empty end, the entries start at 0 and
  // 2, and the zero at 5 stops the walk.
  for (std::size_t at = 0; at < units.size() && units[at];) {
    const std::wstring unit = units.c_str() + at;
    if (unit == param) {
      values[index].unit = unit;
      lastParam = unit;
      return S_OK;
    }
    at += unit.size() + 1;
  }
  return E_INVALIDARG;
}

std::size_t FakeData::GetUnitList(std::uint32_t index, std::size_t n, wchar_t* buf) {
  // No size query here: a null buffer gets 0, the same as no list.
  if (index >= values.size() || values[index].units.empty() || !buf) return 0;
  const std::wstring& units = values[index].units;
  // Written as given: a list longer than the buffer is cut without its ends.
  const std::size_t count = std::min(units.size(), n);
  std::wmemcpy(buf, units.data(), count);
  return count;
}

HLVRESULT FakeData::SetEventHandler(IEventHandler* given) {
  if (!acceptsHandler) return E_NOTIMPL;
  // Stored without a reference, so the handler must outlive its use; null clears it.
  handler = given;
  return S_OK;
}

HLVRESULT FakeCollection::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IDataSource*>(this)},
                                {HLV_ID_IDataSource, static_cast<IDataSource*>(this)}});
}

HLVRESULT FakeCollection::GetID(UID* out) {
  if (!out) return E_INVALIDARG;
  *out = id;
  return S_OK;
}

std::size_t FakeCollection::GetName(std::size_t n, wchar_t* buf) { return Copy(name, n, buf); }
std::size_t FakeCollection::GetDescription(std::size_t n, wchar_t* buf) { return Copy(description, n, buf); }

HLVRESULT FakeCollection::GetData(std::uint32_t index, IData** out) {
  if (!out || index >= items.size()) return E_INVALIDARG;
  // This reference belongs to the caller, who releases it; the collection keeps its own until it
  // is destroyed.
  items[index]->AddRef();
  *out = items[index];
  return S_OK;
}

HLVRESULT FakeCollection::FindData(const UID& wanted, IData** out) {
  // With duplicate ids the first item wins. A failed search leaves the output pointer untouched.
  for (std::uint32_t i = 0; i < items.size(); ++i)
    if (items[i]->id == wanted) return GetData(i, out);
  return E_FAIL;
}

}  // namespace Helvar::test
