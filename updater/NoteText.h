#pragma once
// The release notes as the dialog shows them: the web addresses in them,
// found in one pass over the text, and where each piece handed to the note
// control ends (a text view lays out and styles what it holds, so a note of
// a megabyte is given to it a piece at a time).
#include <cstddef>
#include <vector>

#include <wx/string.h>

namespace Helvar {
namespace Updater {

// Characters [start, end) of a text.
struct TextRange {
  std::size_t start = 0, end = 0;
  bool operator==(const TextRange& other) const { return start == other.start && end == other.end; }
};

// The http and https addresses among the blank-separated words of `text`
// (IsWebAddress decides), in order. Opening quotes and brackets before an
// address and sentence punctuation or closing brackets after it are not
// part of it. Linear in the length of `text`.
std::vector<TextRange> FindWebLinks(const wxString& text);

// Where the piece of `note` that starts at `from` ends when a piece holds at
// most `limit` characters: the end of the note when it is near enough,
// otherwise after the last line break of the piece's second half, else
// after its last blank, else at the limit (so a word is cut only when it is
// longer than half a piece).
std::size_t PieceEnd(const wxString& note, std::size_t from, std::size_t limit);

}  // namespace Updater
}  // namespace Helvar
