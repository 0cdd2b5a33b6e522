/*
 * Sends clicked links to the platform's default handler and logs a warning when that fails.
 */
#include "dialogs/preferences/DesktopLinks.h"

#include <wx/hyperlink.h>

#include "helvar/Log.h"
#include "platform/process/Launch.h"

namespace Helvar {
namespace prefs {

void OpenLinksWithDesktop(wxWindow* window) {
  // The event is not skipped, so it counts as handled and wxWidgets does not launch its own
  // browser.
  window->Bind(wxEVT_HYPERLINK, [](wxHyperlinkEvent& event) {
    std::string error;
    if (!hlv::platform::process::OpenDefault(event.GetURL().utf8_string(), error))
      Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE, L"Cannot open \"%ls\": %S.", event.GetURL().wc_str(),
                            error.c_str());
  });
}

}  // namespace prefs
}  // namespace Helvar
