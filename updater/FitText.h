#pragma once
// Texts of the update server fitted to the dialog's width: broken into lines
// at blanks (inside a word only when the word alone is too wide), and cut
// with an ellipsis after a number of lines.
#include <cstddef>
#include <functional>
#include <vector>

#include <wx/string.h>

namespace Helvar {
namespace Updater {

// The widths of the prefixes of `text`: element i is the width of its first
// i + 1 characters, as wxDC::GetPartialTextExtents gives them.
using PrefixWidths = std::function<std::vector<int>(const wxString& text)>;

// No line measured holds more characters than this, whatever their widths
// (characters of no width would otherwise let a line run on).
constexpr std::size_t MAX_LINE_CHARS = 200;

// `text` in at most `maxLines` lines no wider than `maxWidth` (its own line
// breaks kept); when more would follow, the last line ends with "…". Only
// what the lines can hold is measured, so the time taken does not grow with
// the length of `text`.
wxString FitToWidth(const wxString& text, int maxWidth, std::size_t maxLines, const PrefixWidths& measure);

}  // namespace Updater
}  // namespace Helvar
