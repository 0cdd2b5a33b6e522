// The user manual and the page that lists the plug-ins' own documents.
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "helvar/IExecute.h"
#include "helvar/PluginManager.h"
#include "helvar/Utils.h"
#include "helvar/api/HostServices.h"
#include "helvar/ui/UIManager.h"
#include "host/PluginPage.h"
#include "platform/files/SafeWrite.h"

namespace Helvar {

namespace {

const wchar_t kManualFolder[] = L"/Docs/manual/";
const wchar_t kIndexPage[] = L"index.html";
const wchar_t kFallbackLanguage[] = L"en_US";
const wchar_t kPluginPage[] = L"share/plugin.html";

// The folder of the manual to open ("<base><language>/"), empty when
// neither the system language's nor the English one exists.
wxString ManualFolder(const wxString& base) {
  const wxString language = wxLocale::GetLanguageCanonicalName(wxLocale::GetSystemLanguage());
  if (!language.empty() && wxFileExists(base + language + "/" + kIndexPage)) return base + language + "/";
  const wxString fallback = base + kFallbackLanguage + "/";
  return wxFileExists(fallback + kIndexPage) ? fallback : wxString();
}

void WritePluginPage(const wxString& base, const PluginManager& plugins) {
  wxVector<PluginDocInfo> rows;
  plugins.ListPluginDocument(rows);
  for (PluginDocInfo& row : rows) row.name = wxGetTranslation(row.name);
  // The buffer may point into the string's own storage: keep the string alive.
  const wxString text = PluginDocumentPage(rows);
  const wxScopedCharBuffer page = text.utf8_str();
  const wxString path = base + kPluginPage;
  // The manual opens without the page; nothing to tell the user.
  hlv::platform::EnsureFolder(wxPathOnly(path).ToStdString(wxConvUTF8));
  hlv::platform::WriteFileSafely(path.ToStdString(wxConvUTF8), page.data(), page.length());
}

HLVRESULT NoManual() {
  if (UIManager* manager = UIManager::GetInstance()) manager->ShowWarning();
  return E_FAIL;
}

}  // namespace

HLVRESULT PrivateGuideline(UI::Window* owner) {
  Utils* utils = Utils::GetInstance();
  PluginManager* plugins = PluginManager::GetInstance();
  if (!utils || !plugins) return NoManual();
  const wxString base = utils->GetAppPath() + kManualFolder;
  const wxString folder = ManualFolder(base);
  if (folder.empty()) return NoManual();
  WritePluginPage(base, *plugins);
  const wxString index = folder + kIndexPage;
  // IWindow is the opaque name under which action handlers receive a
  // toolkit window.
  return Utils::Execute(reinterpret_cast<UI::IWindow*>(owner), index.wc_str(), nullptr, nullptr, ACTION::FILE, 0);
}

}  // namespace Helvar
