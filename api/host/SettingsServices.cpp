// Per-module settings files, data records, pictures, versions and the
// system language.
#include <wx/filefn.h>
#include <wx/intl.h>

#include "helvar/ConfigXML.h"
#include "helvar/Core.h"
#include "helvar/ModuleContext.h"
#include "helvar/Utils.h"
#include "helvar/api/HostServices.h"
#include "helvar/dialogs/ScaledImage.h"
#include "helvar/ui/Canvas.h"

namespace Helvar {

namespace {

constexpr VERSION kApiVersion = {0, 2, 1, 44200};

// Stored relative paths may use "\" as separator.
wxString Under(const wxString& folder, const wxString& path) {
  // The separators are turned before the test for a leading "/", so a path that starts with "\"
  // counts as absolute too. An absolute path ignores the folder. For example, "skins\a.png" under
  // "/opt/app" gives "/opt/app/skins/a.png".
  wxString relative(path);
  relative.Replace("\\", "/");
  if (relative.StartsWith("/")) return relative;
  return folder.EndsWith("/") ? folder + relative : folder + "/" + relative;
}

// The image is assigned only after a good load, so a failed try leaves it as it was and the caller
// can go on to the next folder.
bool LoadFrom(const wxString& path, UI::Image& image) {
  if (!wxFileExists(path)) return false;
  wxImage loaded = UI::LoadFactorScaledImage(path);
  if (!loaded.IsOk()) return false;
  image = loaded;
  return true;
}

}  // namespace

// Each call makes a new object and keeps no pointer to it. A null or empty name selects
// "config.xml"; "skin" selects "skin.xml".
IConfig* PrivateLoadConfig(const wchar_t* name, MODULE* module) {
  if (!module || !module->context) return nullptr;
  const wxString file = name && *name ? wxString(name) + ".xml" : wxString("config.xml");
  return new ConfigXML(file, module->context->GetConfig());
}

const wchar_t* PrivateConfigPath(MODULE* module) {
  return module && module->context ? module->context->GetConfig() : nullptr;
}

void PrivateLoadDataInfo(wxXmlNode& node, DataInfo& info) { Utils::LoadDataInfo(&node, info); }

void PrivateSaveDataInfo(const DataInfo& info, wxXmlNode& node) { Utils::SaveDataInfo(info, &node); }

HLVRESULT PrivateUnpremultiplyBitmap(UI::Bitmap& bitmap) {
  return UI::Canvas::UnpremultiplyBitmap(bitmap) ? S_OK : E_FAIL;
}

HLVRESULT PrivateLoadImage(const wxString& path, UI::Image& image, MODULE* module) {
  if (!module || !module->context) return E_FAIL;
  const wchar_t* folder = module->context->GetPath();
  // The module's folder goes first, so its picture wins over one of the same relative path in the
  // program folder. A file that exists here but does not load also leads to the second try.
  if (folder && *folder && LoadFrom(Under(folder, path), image)) return S_OK;
  Utils* utils = Utils::GetInstance();
  if (!utils) return E_FAIL;
  return LoadFrom(Under(utils->GetAppPath(), path), image) ? S_OK : E_FAIL;
}

const wchar_t* PrivateVerStringCore() { return CORE_VER_STR; }
const wchar_t* PrivateVerStringHost() { return HOST_VER_STR; }
const VERSION& PrivateVerCodeAPI() { return kApiVersion; }
// This is wxWidgets' numeric language id; the next function gives the same language as a name such
// as "de_DE".
int PrivateGetPreferLanguage() { return wxLocale::GetSystemLanguage(); }
wxString PrivateGetPreferLangName() { return wxLocale::GetLanguageCanonicalName(wxLocale::GetSystemLanguage()); }

}  // namespace Helvar
