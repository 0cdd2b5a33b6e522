/*
 * Translates between local paths and the lines of a "text/uri-list", and maps the target names a
 * drag offers to clipboard formats. Outgoing paths are escaped by FileUri and joined by Encode,
 * which serves both the size and the data calls. Incoming bytes are split by SetData, which sorts
 * each line into local paths or other links with the help of PathOfUri.
 */
#include "ui/dnd/WxFormats.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/Names.h"

namespace Helvar {
namespace UI {

namespace {

// Characters of a path kept as they are in a file URI; the rest are escaped.
bool KeptInUri(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("-._~/", c);
}

std::string FileUri(const wxString& path) {
  static const char digits[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // Works on UTF-8 bytes, so one character may give several escapes: a space becomes %20 and "é"
  // becomes %C3%A9. The unsigned type keeps c >> 4 within the digit table.
  for (unsigned char c : std::string(path.utf8_str())) {
    if (KeptInUri(c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += digits[c >> 4];
      uri += digits[c & 15];
    }
  }
  return uri;
}

// The local path of a "file:" URI (empty host or "localhost"), or empty.
wxString PathOfUri(const std::string& uri) {
  std::string rest;
  if (uri.compare(0, 8, "file:///") == 0) {
    rest = uri.substr(7);
  } else if (uri.compare(0, 17, "file://localhost/") == 0) {
    rest = uri.substr(16);
  } else {
    return wxString();
  }
  std::string bytes;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // A percent sign without two hex digits after it is kept as it stands. In "/a%20b" the escape
    // turns into one space and the loop goes on at "b".
    if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      bytes += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      bytes += rest[i];
    }
  }
  // An escaped zero (%00) would cut the path short wherever it is used as a C string, so the whole
  // URI is refused.
  if (bytes.find('\0') != std::string::npos) return wxString();
  return wxString::FromUTF8(bytes);
}

}  // namespace

UriListData::UriListData() : wxDataObjectSimple(wxDataFormat("text/uri-list")) {}

std::string UriListData::Encode() const {
  std::string list;
  for (const wxString& path : paths_) list += FileUri(path) + "\r\n";
  return list;
}

// Must match what GetDataHere writes, so the paths may not change between the two calls; no
// closing zero is counted or written.
size_t UriListData::GetDataSize() const { return Encode().size(); }

bool UriListData::GetDataHere(void* buffer) const {
  const std::string list = Encode();
  std::memcpy(buffer, list.data(), list.size());
  return true;
}

bool UriListData::SetData(size_t size, const void* buffer) {
  // Both lists are emptied first, so a second call replaces the earlier result.
  paths_.clear();
  links_.clear();
  const std::string list(static_cast<const char*>(buffer), size);
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Comments start with "#"; a trailing zero is what some sources add.
    if (!line.empty() && line[0] != '#' && line[0] != '\0') {
      const wxString path = PathOfUri(line);
      if (!path.empty()) {
        paths_.push_back(path);
      } else if (line.compare(0, 5, "file:") != 0) {
        links_.push_back(wxString::FromUTF8(line));
      }
    }
    // After a last line without a newline, this lands beyond the size and ends the loop.
    start = end + 1;
  }
  return true;
}

wxDataFormat LauncherItemFormat() { return wxDataFormat(hlv::platform::names::kLauncherItemMimeType); }

std::vector<std::uint16_t> FormatsOfTargets(const std::vector<std::string>& targets) {
  // Flags make each format appear once, in fixed order, however the targets are arranged: "TEXT",
  // "text/uri-list", "STRING" gives HDROP, then UNICODETEXT.
  bool item = false, files = false, text = false;
  for (const std::string& target : targets) {
    if (target == hlv::platform::names::kLauncherItemMimeType) item = true;
    if (target == "text/uri-list") files = true;
    if (target == "UTF8_STRING" || target == "text/plain;charset=utf-8" || target == "text/plain" ||
        target == "STRING" || target == "TEXT")
      text = true;
  }
  std::vector<std::uint16_t> formats;
  if (item) formats.push_back(CLIPFORMAT::LAUNCHER_ITEM);
  if (files) formats.push_back(CLIPFORMAT::HDROP);
  if (text) formats.push_back(CLIPFORMAT::UNICODETEXT);
  return formats;
}

}  // namespace UI
}  // namespace Helvar
