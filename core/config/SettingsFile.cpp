#include "SettingsFile.h"

#include <string>

#include <wx/filefn.h>

#include "helvar/Log.h"
#include "helvar/XmlTree.h"
#include "platform/files/ReadWhole.h"
#include "platform/files/SafeWrite.h"

namespace Helvar::config {

namespace {

void Refused(const wxString& path, const wchar_t* why) {
  Log::GetInstance().Message(LOG::ERROR, Log::TAG_CORE,
                             L"Settings file \"%s\" %s: its defaults are used, and its bytes are kept beside it "
                             L"before anything is saved over it.",
                             path.wc_str(), why);
}

}  // namespace

wxXmlNode* LoadSettingsFile(const wxString& path, bool& refused) {
  refused = false;
  std::string bytes;
  switch (hlv::platform::ReadWholeFile(path.utf8_string(), kSettingsXmlBounds.largestDocument, bytes)) {
    case hlv::platform::ReadWholeResult::kRead:
      break;
    case hlv::platform::ReadWholeResult::kMissing:
      return nullptr;
    case hlv::platform::ReadWholeResult::kTooLarge:
      Refused(path, L"is larger than 16 MiB");
      refused = true;
      return nullptr;
    case hlv::platform::ReadWholeResult::kFailed:
      Refused(path, L"cannot be read");
      refused = true;
      return nullptr;
  }
  XmlParseFailure failure;
  if (wxXmlNode* root = ParseXmlTree(bytes, kSettingsXmlBounds, failure)) return root;
  refused = true;
  if (failure.tooDeep) {
    Refused(path, L"nests elements deeper than 64 levels");
  } else {
    // The line wxWidgets' own loader wrote, kept for whoever searches the log for it.
    Log::GetInstance().Message(LOG::ERROR, Log::TAG_WX, L"XML parsing error: '%s' at line %d", failure.reason.wc_str(),
                               failure.line);
    Refused(path, L"does not parse");
  }
  return nullptr;
}

bool KeepRefusedSettingsFile(const wxString& path) {
  if (!wxFileExists(path)) return true;
  const std::string kept = hlv::platform::KeepBrokenBeside(path.utf8_string(), hlv::platform::SetAside::kCopy);
  if (kept.empty()) {
    Log::GetInstance().Message(LOG::ERROR, Log::TAG_CORE,
                               L"Settings file \"%s\" is not saved: its bytes could not be kept beside it.",
                               path.wc_str());
    return false;
  }
  Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE,
                             L"Settings file \"%s\" did not parse; its bytes are kept as \"%s\" before it is saved over.",
                             path.wc_str(), wxString::FromUTF8(kept).wc_str());
  return true;
}

}  // namespace Helvar::config
