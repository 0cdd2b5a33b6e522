#pragma once
// What the data picker reads of a data item, read defensively: the item may
// come from any plug-in, so no buffer it fills is trusted to end, to stay
// within its size or to report a sane length.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "helvar/DataSource.h"

namespace Helvar::picker {

// Characters of every name, description, help and unit buffer.
constexpr std::size_t kTextBuffer = 255;
// A parameter text longer than this is taken as none.
constexpr std::size_t kLongestExtraText = 64 * 1024;

// Which reading of a value the preview shows (the "Display as" choice order).
enum Reading : std::uint32_t { CURRENT = 0, INVERTED = 1, MAXIMUM = 2, MINIMUM = 3 };

// The text a (n, buf) slot gives in a buffer of kTextBuffer characters;
// nothing when it answers 0.
template <class Slot>
std::optional<wxString> AskText(Slot&& slot) {
  wchar_t buffer[kTextBuffer] = {};
  if (slot(kTextBuffer, buffer) == 0) return std::nullopt;
  buffer[kTextBuffer - 1] = 0;
  return wxString(buffer);
}

// The units an item's value offers, in order; nothing when it has no list.
std::optional<std::vector<wxString>> ReadUnitList(IData& data, std::uint32_t index);

// The length of a parameter text of `kind` (1 update, 2 invoke); 0 when the
// item offers none or claims more than kLongestExtraText.
std::size_t ExtraTextLength(IData& data, std::uint32_t index, std::uint32_t kind);
// That text; nothing when the item offers none.
std::optional<wxString> ReadExtraText(IData& data, std::uint32_t index, std::uint32_t kind);

// The value's text for a reading, as the preview prints it; false when the
// value cannot be read or its type and width are not printed.
bool ValueText(IData& data, std::uint32_t index, std::uint32_t reading, wxString& text);

}  // namespace Helvar::picker
