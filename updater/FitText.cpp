#include "updater/FitText.h"

#include <algorithm>

#include <wx/wxcrt.h>

namespace Helvar {
namespace Updater {
namespace {

const wxString ELLIPSIS(wxUniChar(0x2026));

bool IsLineBreak(wxUniChar c) { return c == '\n' || c == '\r'; }

// How many of the characters measured by `widths` fit in `maxWidth`.
std::size_t Fitting(const std::vector<int>& widths, int maxWidth) {
  return static_cast<std::size_t>(std::upper_bound(widths.begin(), widths.end(), maxWidth) - widths.begin());
}

}  // namespace

wxString FitToWidth(const wxString& text, int maxWidth, std::size_t maxLines, const PrefixWidths& measure) {
  const std::size_t length = text.length();
  wxString fitted;
  std::size_t at = 0;
  for (std::size_t line = 0; line < maxLines && at < length; ++line) {
    // The next line as the text has it, measured no further than a line
    // can hold.
    std::size_t stop = at;
    while (stop < length && stop - at < MAX_LINE_CHARS && !IsLineBreak(text[stop])) ++stop;
    const wxString candidate = text.substr(at, stop - at);
    const std::vector<int> widths = measure(candidate);
    std::size_t take = std::min(Fitting(widths, maxWidth), candidate.length());
    std::size_t next = at + take;
    if (take < candidate.length() || (stop < length && !IsLineBreak(text[stop]))) {
      // Too long: broken after its last blank that fits, or inside the word.
      const std::size_t blank = candidate.find_last_of(L" \t", take);
      if (blank != wxString::npos && blank > 0) take = blank;
      if (take == 0) take = 1;
      next = at + take;
      while (next < length && (text[next] == ' ' || text[next] == '\t')) ++next;
    } else if (stop < length) {
      // Its own line break, "\r\n" as one.
      next = stop + (text[stop] == '\r' && stop + 1 < length && text[stop + 1] == '\n' ? 2 : 1);
    }
    wxString shown = candidate.substr(0, take);
    if (line + 1 == maxLines && next < length) {
      // The last line: as much as fits beside the ellipsis.
      const std::vector<int> ellipsis = measure(ELLIPSIS);
      const int room = maxWidth - (ellipsis.empty() ? 0 : ellipsis.back());
      shown = candidate.substr(0, std::min(Fitting(widths, room), candidate.length())) + ELLIPSIS;
    }
    if (line > 0) fitted += '\n';
    fitted += shown;
    at = next;
  }
  return fitted;
}

}  // namespace Updater
}  // namespace Helvar
