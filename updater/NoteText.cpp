/*
 * Works out which parts of a release note are links and where the note may be cut into pieces.
 * FindWebLinks trims each blank-separated word and asks IsWebAddress about the likely ones, while
 * PieceEnd looks backwards from the limit for a good break. Both count in the characters of the
 * string they are given.
 */
#include "updater/NoteText.h"

#include <wx/wxcrt.h>

#include "updater/WebAddress.h"

namespace Helvar {
namespace Updater {
namespace {

bool IsBlank(wchar_t c) { return c < 0x20 || wxIsspace(c); }

bool IsOpening(wchar_t c) { return wxStrchr(L"\"'([{<", c) != nullptr; }

bool IsClosing(wchar_t c) { return wxStrchr(L".,;:!?\"')]}>", c) != nullptr; }

}  // namespace

std::vector<TextRange> FindWebLinks(const wxString& text) {
  std::vector<TextRange> links;
  const wchar_t* const chars = text.wc_str();
  const std::size_t length = text.length();
  std::size_t at = 0;
  while (at < length) {
    while (at < length && IsBlank(chars[at])) ++at;
    std::size_t end = at;
    while (end < length && !IsBlank(chars[end])) ++end;
    std::size_t start = at;
    // The scan resumes after the untrimmed word, so trimmed punctuation is not visited again. An
    // address of 20 characters written as "(", address, ")." at position 0 gives [1, 21).
    at = end;
    while (start < end && IsOpening(chars[start])) ++start;
    while (end > start && IsClosing(chars[end - 1])) --end;
    // Only a word that starts like an address is looked at whole.
    if (end - start > 7 && (chars[start] == 'h' || chars[start] == 'H') &&
        IsWebAddress(wxString(chars + start, end - start)))
      links.push_back({start, end});
  }
  return links;
}

std::size_t PieceEnd(const wxString& note, std::size_t from, std::size_t limit) {
  const std::size_t length = note.length();
  if (from >= length || length - from <= limit) return length;
  // With `from` 0 and `limit` 8192, a break is accepted only for pieces of 4097 to 8192
  // characters. Any non-zero limit therefore moves the caller forward.
  const std::size_t end = from + limit, half = from + limit / 2;
  const wchar_t* const chars = note.wc_str();
  for (std::size_t at = end; at > half; --at)
    if (chars[at - 1] == '\n') return at;
  for (std::size_t at = end; at > half; --at)
    if (IsBlank(chars[at - 1])) return at;
  return end;
}

}  // namespace Updater
}  // namespace Helvar
