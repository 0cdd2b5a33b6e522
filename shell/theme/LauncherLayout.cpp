#include "shell/theme/LauncherLayout.h"

#include <string>

#include <wx/filefn.h>
#include <wx/mstream.h>

#include "helvar/Log.h"
#include "helvar/XmlTree.h"
#include "platform/files/ReadWhole.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SafeWrite.h"

namespace Helvar {

namespace {

const wchar_t kFileName[] = L"Launcher.xml";
const wchar_t kPresetSuffix[] = L".preset";

// The root of a layout the launcher can show. Another root (say
// "launcher") would leave it without a single item, not even the way to
// the settings, so it counts as a file that does not parse.
std::unique_ptr<wxXmlNode> ParseLayout(const std::string& bytes) {
  XmlParseFailure failure;
  std::unique_ptr<wxXmlNode> root(ParseXmlTree(bytes, kDocumentXmlBounds, failure));
  if (!root || root->GetName() != "Launcher") return nullptr;
  return root;
}

// The root element of the layout file at `path`; null when there is none
// or it does not parse.
std::unique_ptr<wxXmlNode> ReadRoot(const wxString& path) {
  std::string bytes;
  if (hlv::platform::ReadWholeFile(path.utf8_string(), kDocumentXmlBounds.largestDocument, bytes) !=
      hlv::platform::ReadWholeResult::kRead)
    return nullptr;
  return ParseLayout(bytes);
}

std::unique_ptr<wxXmlNode> BuiltInRoot() {
  auto root = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "Launcher");
  root->AddAttribute("version", "1.2");
  auto* menu = new wxXmlNode(root.get(), wxXML_ELEMENT_NODE, "menu");
  new wxXmlNode(menu, wxXML_ELEMENT_NODE, "item");
  return root;
}

}  // namespace

LauncherLayout::LauncherLayout(const wxString& folder) : path_(folder + "/" + kFileName) {}

std::unique_ptr<wxXmlNode> LauncherLayout::Load() const {
  if (std::unique_ptr<wxXmlNode> root = ReadRoot(path_)) return root;
  if (hlv::platform::KindOfFile(path_.utf8_string()) == hlv::platform::FileKind::kOther) {
    Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE,
                          L"Launcher layout \"%s\" is not a regular file (a pipe, a device or a folder): it is not "
                          L"read; using the default.",
                          path_.wc_str());
  } else if (wxFileExists(path_)) {
    const wxString kept =
        wxString::FromUTF8(hlv::platform::KeepBrokenBeside(path_.utf8_string(), hlv::platform::SetAside::kMove));
    if (kept.empty())
      Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE,
                            L"Launcher layout \"%s\" does not parse and could not be set aside; using the default.",
                            path_.wc_str());
    else
      Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE,
                            L"Launcher layout \"%s\" does not parse; kept as \"%s\", using the default.",
                            path_.wc_str(), kept.wc_str());
  }
  if (std::unique_ptr<wxXmlNode> root = ReadRoot(path_ + kPresetSuffix)) return root;
  return BuiltInRoot();
}

bool LauncherLayout::Save(wxXmlNode* root) const {
  if (!root) return false;
  wxMemoryOutputStream bytes;
  {
    wxXmlDocument document;
    document.SetVersion("1.0");
    document.SetFileEncoding("UTF-8");
    document.SetRoot(root);
    const bool written = document.Save(bytes, 2);
    document.DetachRoot();  // the tree stays the caller's whatever happened
    if (!written) return false;
  }
  const wxStreamBuffer* buffer = bytes.GetOutputStreamBuffer();
  const void* data = buffer->GetBufferStart();
  const size_t size = buffer->GetIntPosition();
  // What cannot be read back must not replace a file that can.
  if (!ParseLayout(std::string(static_cast<const char*>(data), size))) {
    Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE,
                          L"Launcher layout not saved: its text would not parse; \"%s\" stays as it was.",
                          path_.wc_str());
    return false;
  }
  hlv::platform::WriteFailure failure;
  if (hlv::platform::WriteFileSafely(path_.utf8_string(), data, size, &failure)) return true;
  Log::INSTANCE.Message(LOG::ERROR, Log::TAG_CORE, L"Launcher layout \"%s\" is not saved: %s.",
                        wxString::FromUTF8(failure.file).wc_str(), wxString::FromUTF8(failure.reason).wc_str());
  return false;
}

}  // namespace Helvar
