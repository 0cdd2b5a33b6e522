/*
 * Keeps one string that Update sets and GetValue returns as a text value. Nothing is read from the
 * system, so the content changes only through Update.
 */
#include "MiscDataSource.h"

#include "TextProtocol.h"

namespace Helvar::datasources {
namespace {
const UID kMiscDataId = {{0x0712E2CB, 0x0366, 0x4946, {0x9E, 0x64, 0x62, 0xF6, 0xC7, 0xCD, 0xAB, 0xF2}}};
}

MiscDataSource::MiscDataSource(IDataSource& collection)
    : SourceBase(collection, kMiscDataId, L"Miscellaneous Data", L"Useful Utilities Data") {}

std::size_t MiscDataSource::GetValue(std::uint32_t index, std::size_t size, void* out) {
  // Returns 0 and leaves the output untouched for a bad index, unlike the numeric sources, which
  // go through NoValue.
  if (!IsValid(index)) return 0;
  return CopyTextValue(text_, size, out);
}

std::uint32_t MiscDataSource::GetValueType(std::uint32_t index) {
  return IsValid(index) ? DATA_TYPE::TEXT : DATA_TYPE::INVALID;
}

std::size_t MiscDataSource::GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) {
  return IsValid(index) ? CopyText(Translated(L"Custom Text"), n, buf) : 0;
}

std::size_t MiscDataSource::GetParamHelp(std::uint32_t index, std::size_t n, wchar_t* buf) {
  if (!IsValid(index)) return 0;
  return CopyText(Translated(L"The update parameter takes a custom text to return a string.") + L"\n" +
                      Translated(L"Example: Welcome to Vellmira!"),
                  n, buf);
}

HLVRESULT MiscDataSource::Update(std::uint32_t index, const wchar_t* param) {
  if (index != 0) return E_INVALIDARG;
  // The string is copied, so the caller's buffer need not outlive the call. A null parameter
  // clears the text.
  text_ = param ? param : L"";
  return S_OK;
}

}  // namespace Helvar::datasources
