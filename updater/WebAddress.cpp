/*
 * Filters addresses by scheme and host before handing them to the desktop's opener, and reports
 * refusals and failures through Tell.
 */
#include "updater/WebAddress.h"

#include <string>

#include "platform/process/Launch.h"
#include "updater/RunReport.h"

namespace Helvar {
namespace Updater {

bool IsWebAddress(const wxString& address) {
  const wxString lower = address.Lower();
  // Index where the host starts, or 0 when neither scheme matched.
  const std::size_t rest = lower.StartsWith("https://") ? 8 : lower.StartsWith("http://") ? 7 : 0;
  if (rest == 0 || address.length() == rest || address[rest] == '/') return false;
  for (wxUniChar c : address)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

void OpenWebAddress(const wxString& address) {
  if (!IsWebAddress(address)) {
    Tell("not opened, not a web address: " + Printable(address));
    return;
  }
  std::string error;
  if (!hlv::platform::process::OpenDefault(address.utf8_string(), error))
    Tell("could not open " + Printable(address) + ": " + wxString::FromUTF8(error));
}

}  // namespace Updater
}  // namespace Helvar
