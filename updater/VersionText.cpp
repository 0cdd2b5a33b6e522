/*
 * Converts between dotted version text and the four-field VERSION, reading the text in a single
 * pass that stops at the first bad character.
 */
#include "updater/VersionText.h"

#include <cstdint>

namespace Helvar {
namespace Updater {

bool ParseVersion(const wxString& text, VERSION& out) {
  constexpr std::uint64_t LIMITS[] = {0x7FFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu};
  std::uint64_t fields[4] = {};
  int field = 0;
  bool empty = true;
  for (wxUniChar c : text) {
    if (c == '.') {
      // A fourth dot returns here, before `field` could index past the arrays.
      if (empty || ++field == 4) return false;
      empty = true;
    } else if (c >= '0' && c <= '9') {
      fields[field] = fields[field] * 10 + (c.GetValue() - '0');
      // Checked after each digit, so the next multiplication by ten cannot wrap 64 bits.
      if (fields[field] > LIMITS[field]) return false;
      empty = false;
    } else {
      return false;
    }
  }
  // Refuses "1.2.3" (`field` is 2) and "1.2.3." (`empty` is still set).
  if (field != 3 || empty) return false;
  out = VERSION{static_cast<std::uint32_t>(fields[0]), static_cast<std::uint32_t>(fields[1]),
                static_cast<std::uint32_t>(fields[2]), static_cast<std::uint32_t>(fields[3])};
  return true;
}

wxString FormatVersion(const VERSION& version) {
  return wxString::Format("%d.%d.%d.%u", static_cast<int>(version.major), static_cast<int>(version.minor),
                          static_cast<int>(version.build), static_cast<unsigned>(version.revision));
}

}  // namespace Updater
}  // namespace Helvar
