#include "platform/crash/helper/OopsBox.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <cstdlib>

namespace hlv::platform::crash {

namespace {

// The box needs a GUI application object; it runs no main loop of its own.
class OopsApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

void UseProgramCatalogs(const std::string& programFolder) {
  auto* translations = new wxTranslations;
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(programFolder + "/Locales"));
  translations->SetLanguage(static_cast<wxLanguage>(wxLocale::GetSystemLanguage()));
  for (const char* catalog : {"std", "ui", "wx"}) translations->AddCatalog(catalog);
  wxTranslations::Set(translations);  // owned by wxWidgets from here on
}

}  // namespace

void ShowOopsBox(const char* programPath, const std::string& programFolder) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return;
  // GTK sees only the program name, never the crash arguments.
  int argc = 1;
  char* argv[] = {const_cast<char*>(programPath), nullptr};
  if (!wxEntryStart(argc, argv)) return;
  UseProgramCatalogs(programFolder);
  wxMessageBox(_("Helvar was already stopped :(\n"
                 "Debugging information has been saved as files in the program folder.\n"
                 "For more information, please enable 'Verbose Mode' to generate a complete log file."),
               _("Oops!"), wxOK | wxICON_ERROR | wxCENTRE);
  wxEntryCleanup();
}

}  // namespace hlv::platform::crash

wxIMPLEMENT_APP_NO_MAIN(hlv::platform::crash::OopsApp);
