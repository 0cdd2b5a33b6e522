/*
 * Writes texts into buffers that the caller owns, counting characters in CopyText and CopyUnitList
 * and bytes in CopyTextValue. A null buffer asks for the room needed, terminators included.
 */
#include "TextProtocol.h"

#include <algorithm>

namespace Helvar::datasources {

std::size_t CopyText(const std::wstring& text, std::size_t n, wchar_t* buf) {
  if (text.empty()) return 0;
  if (!buf) return text.size() + 1;
  if (n == 0) return 0;
  if (text.size() < n) {
    std::copy(text.begin(), text.end(), buf);
    buf[text.size()] = L'\0';
    return text.size();
  }
  // A cut text answers n, a whole one less than n: "abc" with n = 3 keeps "ab" and answers 3, with
  // n = 4 it is whole and also answers 3.
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n - 1), buf);
  buf[n - 1] = L'\0';
  return n;
}

std::size_t CopyTextValue(const std::wstring& text, std::size_t size, void* out) {
  constexpr std::size_t unit = sizeof(wchar_t);
  if (!out) return (text.size() + 1) * unit;
  if (size < unit) return 0;
  auto* buf = static_cast<wchar_t*>(out);
  std::size_t room = size / unit;
  std::size_t count = std::min(text.size(), room - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), buf);
  buf[count] = L'\0';
  return count == text.size() ? count * unit : room * unit;
}

std::size_t CopyUnitList(const std::vector<std::wstring>& units, std::size_t n, wchar_t* buf) {
  if (units.empty()) return 0;
  std::wstring list;
  for (const auto& unit : units) list.append(unit).push_back(L'\0');
  list.push_back(L'\0');
  if (!buf) return list.size();
  if (n < 2) return 0;
  if (n < list.size()) {
    // The cut can fall inside a unit text; the last two places are kept for the closing zeros.
    std::copy(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n - 2), buf);
    buf[n - 2] = buf[n - 1] = L'\0';
    return n - 2;
  }
  std::copy(list.begin(), list.end(), buf);
  return list.size();
}

}  // namespace Helvar::datasources
