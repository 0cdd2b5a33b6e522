// Updater: started by the core after every start-up with "-check N". Asks
// the update server what is newer than what is installed and shows one
// dialog when anything is. Writes nothing to disk; every run ends with one
// line on standard error that says what happened.
#include <chrono>

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "helvar/api/Hlv1API.h"
#include "helvar/api/HostServices.h"
#include "helvar/Resources.h"
#include "platform/display/GlVisualProbe.h"
#include "platform/session/ProcessFacts.h"
#include "platform/window/ToolkitScale.h"
#include "updater/UpdateCheck.h"
#include "updater/UpdateDialog.h"
#include "updater/RunReport.h"
#include "updater/UpdateServer.h"
#include "updater/WebAddress.h"

namespace Helvar {
namespace Updater {
namespace {

// One deadline covers every request of a run.
constexpr std::chrono::seconds RUN_DEADLINE(60);

class UpdaterApp : public wxApp {
 public:
  bool OnInit() override {
    hlv::platform::RestoreGlVisualProbe();
    hlv::platform::FollowDesktopScale(HLV_FACTOR_SCALE);
    // Toolkit messages go to standard error, never into a message box.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    return wxApp::OnInit();
  }

  void OnInitCmdLine(wxCmdLineParser& parser) override {
    parser.AddOption("check", wxEmptyString, wxEmptyString, wxCMD_LINE_VAL_NUMBER);
  }

  // The whole run. False always: the program ends once the check and the
  // dialog are done, without entering the main loop.
  bool OnCmdLineParsed(wxCmdLineParser& parser) override {
    const auto deadline = std::chrono::steady_clock::now() + RUN_DEADLINE;
    const wxString folder = wxString::FromUTF8(hlv::platform::ExecutableFolder());
    const int language = wxLocale::GetSystemLanguage();
    const wxString locale = wxLocale::GetLanguageCanonicalName(language);
    auto* translations = new wxTranslations;
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder + "/Locales");
    translations->SetLanguage(static_cast<wxLanguage>(language));
    translations->AddCatalog("upd");
    wxTranslations::Set(translations);

    long check = 0;
    parser.Found("check", &check);
    UpdateInfo info;
    info.checkInstalled = (check >> 1) & 1;
    info.reportNew = (check >> 2) & 1;
    info.current = HlvVerNameCore();

    wxString base, failure;
    if (!UpdateServer::BaseFromEnvironment(base, failure)) {
      Tell(failure);
      return false;
    }
    const UpdateServer server(base, deadline);
    if (!CheckForUpdates(info, PrivateVerStringCore(), locale, server, folder, failure)) {
      Tell(failure);
      return false;
    }
    if (info.count == 0) {
      Tell("no update");
      return false;
    }
    Tell(wxString::Format("update found: %u", info.count));
    UpdateDialog dialog(info.found.update, info.found.date, info.current, info.found.note, LoadAppIcon(folder));
    if (dialog.ShowModal() == UpdateDialog::VISIT) OpenWebAddress(info.found.url);
    return false;
  }
};

}  // namespace
}  // namespace Updater
}  // namespace Helvar

wxIMPLEMENT_APP_NO_MAIN(Helvar::Updater::UpdaterApp);

int main(int argc, char** argv) {
  // The updater draws one dialog and no OpenGL.
  hlv::platform::SkipGlVisualProbe();
  return wxEntry(argc, argv);
}
