#pragma once
// Addresses from the update server that the updater may open.
#include <wx/string.h>

namespace Helvar {
namespace Updater {

// An absolute http or https address with a host part and no control
// characters; anything else (file:, javascript:, custom handlers) is not
// opened.
bool IsWebAddress(const wxString& address);

// Opens `address` with the desktop's default browser when it is a web
// address; otherwise, or when that fails, says so on standard error.
void OpenWebAddress(const wxString& address);

}  // namespace Updater
}  // namespace Helvar
