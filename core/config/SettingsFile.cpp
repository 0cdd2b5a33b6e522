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

// Copies the refused file at `path` beside itself ("<name>.broken-<time>")
// and logs the copy's name. True when the file may now be written over:
// the copy is on disk, or there is no file.
bool KeepRefusedSettingsFile(const wxString& path, hlv::platform::WriteFailure& failure) {
  if (!wxFileExists(path)) return true;
  const std::string kept =
      hlv::platform::KeepBrokenBeside(path.utf8_string(), hlv::platform::SetAside::kCopy, &failure);
  if (kept.empty()) return false;
  Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE,
                             L"Settings file \"%s\" did not parse; its bytes are kept as \"%s\" before it is saved over.",
                             path.wc_str(), wxString::FromUTF8(kept).wc_str());
  return true;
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
    case hlv::platform::ReadWholeResult::kNotRegular:
      Log::GetInstance().Message(LOG::ERROR, Log::TAG_CORE,
                                 L"Settings file \"%s\" is not a regular file (a pipe, a device or a folder): it is "
                                 L"not read, and its defaults are used.",
                                 path.wc_str());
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

bool WriteSettingsFile(const wxString& path, const wxString& folder, const void* data, std::size_t size, bool& refused,
                       ConfigXML::SaveFailure& failure) {
  hlv::platform::WriteFailure why;
  bool written = folder.empty() || hlv::platform::EnsureFolder(folder.utf8_string(), &why);
  // A folder that cannot be made fails the file in it.
  if (!written) why.file = path.utf8_string();
  // The user's only copy of what did not parse is kept before the first
  // write, not at load: a program that never saves leaves no copies behind.
  written = written && (!refused || KeepRefusedSettingsFile(path, why));
  if (written) refused = false;
  written = written && hlv::platform::WriteFileSafely(path.utf8_string(), data, size, &why);
  if (!written) failure = ConfigXML::SaveFailure{wxString::FromUTF8(why.file), wxString::FromUTF8(why.reason)};
  return written;
}

void LogUnsaved(const ConfigXML::SaveFailure& failure) {
  Log::GetInstance().Message(LOG::ERROR, Log::TAG_CORE, L"Settings file \"%s\" is not saved: %s.",
                             failure.file.wc_str(), failure.reason.wc_str());
}

}  // namespace Helvar::config
