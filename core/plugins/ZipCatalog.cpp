/*
 * Lists the entries a ZIP archive declares and turns stored names into paths that stay below an
 * unpack folder. ReadZipCatalog finds the end record at the back of the file, loads the directory
 * it points to and walks the variable-length headers, checking each one against the buffer before
 * reading its fields. SafeEntryPath is a separate step on one raw name and touches no file.
 */
#include "ZipCatalog.h"

#include <algorithm>

#include <wx/ffile.h>
#include <wx/filename.h>

namespace Helvar::plugins {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50u;
constexpr std::uint32_t kCentralSignature = 0x02014b50u;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr unsigned kUnixHost = 3;

// ZIP numbers are little-endian: the bytes 50 4B 05 06 read as 0x06054b50.
std::uint32_t Read16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t Read32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool ReadAt(wxFFile& file, wxFileOffset offset, std::size_t size, std::vector<unsigned char>& out) {
  out.resize(size);
  return file.Seek(offset) && file.Read(out.data(), size) == size;
}

}  // namespace

// After a false result `entries` may still hold what was parsed before the failure.
bool ReadZipCatalog(const wxString& path, std::size_t maxEntries, std::vector<ZipCatalogEntry>& entries) {
  entries.clear();
  wxFFile file;
  if (!wxFileName::FileExists(path) || !file.Open(path, "rb")) return false;
  const wxFileOffset length = file.Length();
  if (length < static_cast<wxFileOffset>(kEndSize)) return false;

  // The end record sits in the last 22 bytes plus at most a 64 KiB comment.
  const std::size_t tail = static_cast<std::size_t>(std::min<wxFileOffset>(length, kEndSize + kMaxComment));
  std::vector<unsigned char> bytes;
  if (!ReadAt(file, length - tail, tail, bytes)) return false;
  const unsigned char* end = nullptr;
  // Searches backwards, so the signature nearest the end of the file wins. The + 1 pairs with the
  // decrement in the condition: a tail of 22 bytes tries position 0 only.
  for (std::size_t at = tail - kEndSize + 1; at-- > 0;) {
    if (Read32(&bytes[at]) == kEndSignature) {
      end = &bytes[at];
      break;
    }
  }
  if (!end) return false;
  const std::uint32_t count = Read16(end + 10);
  const std::uint32_t directorySize = Read32(end + 12);
  const std::uint32_t directoryOffset = Read32(end + 16);
  if (count == 0xFFFF || directoryOffset == 0xFFFFFFFFu || count > maxEntries) return false;
  // Widened before the addition, so that 0xFFFFFFF0 + 0x20 is not taken for 0x10.
  if (static_cast<wxFileOffset>(directoryOffset) + directorySize > length) return false;

  std::vector<unsigned char> directory;
  if (!ReadAt(file, directoryOffset, directorySize, directory)) return false;
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + kCentralSize > directory.size() || Read32(&directory[at]) != kCentralSignature) return false;
    const unsigned char* header = &directory[at];
    const std::size_t nameLength = Read16(header + 28);
    const std::size_t extraLength = Read16(header + 30);
    const std::size_t commentLength = Read16(header + 32);
    if (at + kCentralSize + nameLength + extraLength + commentLength > directory.size()) return false;
    ZipCatalogEntry entry;
    entry.name.assign(reinterpret_cast<const char*>(header + kCentralSize), nameLength);
    entry.size = Read32(header + 24);
    if (entry.size == 0xFFFFFFFFu) return false;  // ZIP64
    // The high byte names the host system: 0x0314 gives 3, Unix. Only then is the upper half of
    // the attributes a file mode, as in 0xA1FF0000, which gives 0120777, a symbolic link.
    entry.unixMode = (Read16(header + 4) >> 8) == kUnixHost;
    entry.mode = Read32(header + 38) >> 16;
    entries.push_back(std::move(entry));
    at += kCentralSize + nameLength + extraLength + commentLength;
  }
  return true;
}

std::string SafeEntryPath(const std::string& name, bool& directory) {
  std::string path = name;
  // Backslashes become separators first, so that "a\..\b" is split and refused like "a/../b".
  for (char& c : path)
    if (c == '\\') c = '/';
  directory = !path.empty() && path.back() == '/';
  if (directory) path.pop_back();
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return {};
  if (wxString::FromUTF8(path.data(), path.size()).empty()) return {};  // not UTF-8
  std::size_t start = 0;
  // The last part ends at path.size(), which moves `start` one past it and ends the loop. "a//b"
  // yields an empty part and is refused.
  while (start <= path.size()) {
    const std::size_t stop = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, stop - start);
    if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos) return {};
    start = stop + 1;
  }
  return path;
}

}  // namespace Helvar::plugins
