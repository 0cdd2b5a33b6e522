// The server's texts as the update dialog shows them: the links found in the
// notes, the pieces the note control is given, and the head's texts fitted
// to its width.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "updater/FitText.h"
#include "updater/NoteText.h"

namespace Helvar {
namespace Updater {
namespace {

std::vector<wxString> LinkTexts(const wxString& text) {
  std::vector<wxString> found;
  for (const TextRange& link : FindWebLinks(text)) found.push_back(text.substr(link.start, link.end - link.start));
  return found;
}

TEST(NoteLinks, FindsWebAddressesWithoutTheirPunctuation) {
  const struct {
    wxString text;
    std::vector<wxString> links;
  } table[] = {
      {"Read https://example.invalid/first then https://example.invalid/second today.",
       {"https://example.invalid/first", "https://example.invalid/second"}},
      {"(see http://a.invalid/x).", {"http://a.invalid/x"}},
      {"<https://a.invalid/>, \"https://b.invalid/q?x=1&y=2\"", {"https://a.invalid/", "https://b.invalid/q?x=1&y=2"}},
      {"HTTPS://A.invalid/Path", {"HTTPS://A.invalid/Path"}},
      {"one\nhttps://a.invalid\r\nhttps://b.invalid\tend", {"https://a.invalid", "https://b.invalid"}},
      {wxString::FromUTF8("https://a.invalid/caf\xC3\xA9 \xE2\x80\x94"), {wxString::FromUTF8("https://a.invalid/caf\xC3\xA9")}},
      // Not addresses the dialog opens.
      {"http:// https:///x file:///etc/passwd javascript:alert(1) ftp://a.invalid www.a.invalid", {}},
      {"ahttps://a.invalid mailto:a@b.invalid", {}},
      {"", {}},
      {"   \n\t ", {}},
  };
  for (const auto& row : table) EXPECT_EQ(LinkTexts(row.text), row.links) << row.text;
}

// A megabyte of notes in pieces: every character in exactly one piece, no
// piece longer than the limit, no link cut in two.
TEST(NotePieces, AHugeNoteIsCutBetweenWordsIntoPiecesThatHoldEveryLink) {
  wxString note;
  for (int i = 0; i < 45000; ++i) note += wxString::Format("see https://example.invalid/%d\n", i);
  const std::size_t limit = 16384;
  std::size_t from = 0, links = 0;
  wxString joined;
  while (from < note.length()) {
    const std::size_t end = PieceEnd(note, from, limit);
    ASSERT_GT(end, from);
    ASSERT_LE(end - from, limit);
    const wxString piece = note.substr(from, end - from);
    EXPECT_TRUE(end == note.length() || piece.EndsWith("\n")) << "piece at " << from;
    links += FindWebLinks(piece).size();
    joined += piece;
    from = end;
  }
  EXPECT_EQ(joined, note);
  EXPECT_EQ(links, 45000u);
}

TEST(NotePieces, EndAtALineBreakElseABlankElseTheLimit) {
  const wxString tail(20, 'x');
  const struct {
    wxString note;
    std::size_t from, end;
  } table[] = {
      {"short note", 0, 10},
      {"0123456789", 0, 10},
      {"abc\ndefg hi jkl" + tail, 0, 12},      // the blank: the line break is in the first half
      {"abcdefg\nhi jkl" + tail, 0, 11},       // the blank after the line break comes later
      {"abcdef\nhi\njklmn" + tail, 0, 10},     // the last line break of the second half
      {"abcdefghijklmnopqrstuvwxyz", 0, 16},   // no blank: the limit
      {"abcd efghijklmnopqrstuvwxyz", 0, 16},  // a blank only in the first half
      {"0123456789abcdefghi\njk" + tail, 10, 20},
  };
  for (const auto& row : table) EXPECT_EQ(PieceEnd(row.note, row.from, 16), row.end) << row.note;
}

// Ten pixels a character, none for "|", 150 for "W".
struct FakeMeasure {
  std::size_t longest = 0;
  std::vector<int> operator()(const wxString& text) {
    longest = std::max(longest, text.length());
    std::vector<int> widths;
    int width = 0;
    for (wxUniChar c : text) widths.push_back(width += c == '|' ? 0 : c == 'W' ? 150 : 10);
    return widths;
  }
};

TEST(FitToWidth, BreaksAtBlanksAndEndsWithAnEllipsis) {
  const wxString ellipsis(wxUniChar(0x2026));
  const struct {
    wxString text;
    std::size_t lines;
    wxString fitted;
  } table[] = {
      {"Core 0.4", 3, "Core 0.4"},
      {"", 3, ""},
      {"aaaa bbbb cccc dddd", 3, "aaaa bbbb\ncccc dddd"},
      {"aaaa bbbb cccc dddd", 1, "aaaa bbbb" + ellipsis},
      {"one\ntwo\nthree\nfour", 3, "one\ntwo\nthree" + ellipsis},
      {"one\r\ntwo", 3, "one\ntwo"},
      {"abcdefghijklmnop", 2, "abcdefghij\nklmnop"},
      {"WW", 2, "W\nW"},
      {wxString(500000, 'a'), 3, "aaaaaaaaaa\naaaaaaaaaa\naaaaaaaaa" + ellipsis},
      {wxString(500000, '|'), 1, wxString(MAX_LINE_CHARS, '|') + ellipsis},
  };
  for (const auto& row : table) {
    FakeMeasure measure;
    EXPECT_EQ(FitToWidth(row.text, 100, row.lines, std::ref(measure)), row.fitted) << row.text.substr(0, 40);
    EXPECT_LE(measure.longest, MAX_LINE_CHARS) << row.text.substr(0, 40);
  }
}

}  // namespace
}  // namespace Updater
}  // namespace Helvar
