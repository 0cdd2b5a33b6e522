/*
 * Writes report lines as UTF-8 and makes outside text fit to stand in them.
 */
#include "updater/RunReport.h"

#include <cstdio>

namespace Helvar {
namespace Updater {

void Tell(const wxString& line) { std::fprintf(stderr, "%s\n", static_cast<const char*>(line.utf8_str())); }

wxString Printable(const wxString& text, std::size_t limit) {
  wxString shown;
  for (wxUniChar c : text) {
    // Tested before appending: with limit 40, a text of 40 characters stays whole and a 41st
    // brings the dots.
    if (shown.length() == limit) return shown + "...";
    shown += c < 0x20 || c == 0x7F ? wxUniChar('?') : c;
  }
  return shown;
}

}  // namespace Updater
}  // namespace Helvar
