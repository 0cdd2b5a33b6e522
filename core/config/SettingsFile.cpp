#include "SettingsFile.h"

#include <string>

#include "helvar/Log.h"
#include "helvar/XmlTree.h"
#include "platform/files/ReadWhole.h"

namespace Helvar::config {

namespace {

void Refused(const wxString& path, const wchar_t* why) {
  Log::GetInstance().Message(LOG::ERROR, Log::TAG_CORE,
                             L"Settings file \"%s\" %s: its defaults are used and the file is kept as it is.",
                             path.wc_str(), why);
}

}  // namespace

wxXmlNode* LoadSettingsFile(const wxString& path) {
  std::string bytes;
  switch (hlv::platform::ReadWholeFile(path.utf8_string(), kSettingsXmlBounds.largestDocument, bytes)) {
    case hlv::platform::ReadWholeResult::kRead:
      break;
    case hlv::platform::ReadWholeResult::kMissing:
      return nullptr;
    case hlv::platform::ReadWholeResult::kTooLarge:
      Refused(path, L"is larger than 16 MiB");
      return nullptr;
    case hlv::platform::ReadWholeResult::kFailed:
      Refused(path, L"cannot be read");
      return nullptr;
  }
  XmlParseFailure failure;
  if (wxXmlNode* root = ParseXmlTree(bytes, kSettingsXmlBounds, failure)) return root;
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

}  // namespace Helvar::config
