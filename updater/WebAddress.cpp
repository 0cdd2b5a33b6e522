#include "updater/WebAddress.h"

#include <cstdio>
#include <string>

#include "platform/process/Launch.h"

namespace Helvar {
namespace Updater {

bool IsWebAddress(const wxString& address) {
  const wxString lower = address.Lower();
  const std::size_t rest = lower.StartsWith("https://") ? 8 : lower.StartsWith("http://") ? 7 : 0;
  if (rest == 0 || address.length() == rest || address[rest] == '/') return false;
  for (wxUniChar c : address)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

void OpenWebAddress(const wxString& address) {
  const std::string text = address.utf8_string();
  if (!IsWebAddress(address)) {
    std::fprintf(stderr, "not opened, not a web address: %.200s\n", text.c_str());
    return;
  }
  std::string error;
  if (!hlv::platform::process::OpenDefault(text, error))
    std::fprintf(stderr, "could not open %.200s: %s\n", text.c_str(), error.c_str());
}

}  // namespace Updater
}  // namespace Helvar
