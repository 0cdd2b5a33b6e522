/*
 * Packs text and file lists into the memory blocks a data object stores, and unpacks them again.
 * The Set functions build a zero-terminated block and hand it to SetData. ReadText and ReadFiles
 * go the other way: ReadBlock copies the stored block into a vector, which then goes to the
 * matching block parser. The parsers take the block's size and stop there, so a missing closing
 * zero does not carry them past the end.
 */
#include <cstdlib>
#include <cstring>
#include <vector>

#include "helvar/ui/DragDrop.h"

namespace Helvar {
namespace UI {

namespace {

// Wide names up to their zero or the end of the block, whichever comes first.
wxString WideName(const std::uint8_t* at, std::size_t units) {
  std::vector<wchar_t> name;
  for (std::size_t i = 0; i < units; ++i) {
    wchar_t unit;
    // Copied bytewise because a file list may start at any offset its header gives, which need not
    // be aligned for wchar_t.
    std::memcpy(&unit, at + i * sizeof(wchar_t), sizeof(wchar_t));
    if (unit == 0) break;
    name.push_back(unit);
  }
  return wxString(name.data(), name.size());
}

bool ReadBlock(IDataObject* data, std::uint16_t format, std::vector<std::uint8_t>& bytes) {
  void* block = nullptr;
  std::size_t size = 0;
  if (!data || data->GetData(format, &block, &size) != S_OK) return false;
  const auto* begin = static_cast<const std::uint8_t*>(block);
  bytes.assign(begin, begin + size);
  // The block that GetData returned belongs to the caller, so it is freed once its bytes are
  // copied.
  std::free(block);
  return true;
}

}  // namespace

bool SetTextBlock(IDataObject* data, const wxString& text) {
  if (!data) return false;
  const std::wstring wide = text.ToStdWstring();
  // The size counts the closing zero: "ab" takes three units, which is 12 bytes where wchar_t has
  // four.
  return data->SetData(CLIPFORMAT::UNICODETEXT, const_cast<wchar_t*>(wide.c_str()),
                       (wide.size() + 1) * sizeof(wchar_t), false) == S_OK;
}

bool ReadTextBlock(const void* block, std::size_t size, wxString& text) {
  if (!block) return false;
  text = WideName(static_cast<const std::uint8_t*>(block), size / sizeof(wchar_t));
  return true;
}

bool SetFileDropBlock(IDataObject* data, const wxArrayString& paths) {
  if (!data) return false;
  std::vector<std::uint8_t> block(sizeof(DROPFILES));
  // The names start right after the header, and the final 1 marks them as wide.
  DROPFILES header{sizeof(DROPFILES), 0, 0, 0, 1};
  std::memcpy(block.data(), &header, sizeof header);
  auto append = [&block](const std::wstring& name) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.c_str());
    block.insert(block.end(), bytes, bytes + (name.size() + 1) * sizeof(wchar_t));
  };
  // An empty path is skipped because an empty name is what ends the list; written in the middle,
  // it would hide every path after it.
  for (const wxString& path : paths)
    if (!path.empty()) append(path.ToStdWstring());
  // The lone zero that closes the list: "/a" and "/b" take 3 + 3 + 1 units after the header.
  append(std::wstring());
  return data->SetData(CLIPFORMAT::HDROP, block.data(), block.size(), false) == S_OK;
}

// Clears paths even when it fails. True means only that the header was usable; the list may still
// be empty.
bool ReadFileDropBlock(const void* block, std::size_t size, wxArrayString& paths) {
  paths.clear();
  if (!block || size < sizeof(DROPFILES)) return false;
  DROPFILES header;
  std::memcpy(&header, block, sizeof header);
  if (header.pFiles < sizeof(DROPFILES) || header.pFiles > size) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(block);
  const std::size_t unit = header.fWide ? sizeof(wchar_t) : 1;
  for (std::size_t at = header.pFiles; at + unit <= size;) {
    const std::size_t units = (size - at) / unit;
    wxString name;
    std::size_t length;
    if (header.fWide) {
      name = WideName(bytes + at, units);
      length = name.ToStdWstring().size();
    } else {
      const auto* begin = reinterpret_cast<const char*>(bytes + at);
      length = strnlen(begin, units);
      name = wxString(begin, wxConvFile, length);
    }
    if (length == 0) break;
    paths.push_back(name);
    // Steps over the name and its zero. A last name without a zero moves the offset one unit past
    // the size, which ends the loop.
    at += (length + 1) * unit;
  }
  return true;
}

bool ReadText(IDataObject* data, wxString& text) {
  std::vector<std::uint8_t> bytes;
  return ReadBlock(data, CLIPFORMAT::UNICODETEXT, bytes) && ReadTextBlock(bytes.data(), bytes.size(), text);
}

bool ReadFiles(IDataObject* data, wxArrayString& paths) {
  std::vector<std::uint8_t> bytes;
  return ReadBlock(data, CLIPFORMAT::HDROP, bytes) && ReadFileDropBlock(bytes.data(), bytes.size(), paths);
}

bool OffersFormat(IDataObject* data, std::uint16_t format) {
  IEnumFORMATETC* list = nullptr;
  if (!data || Failed(data->EnumFormatEtc(&list)) || !list) return false;
  bool found = false;
  FORMATETC record;
  std::uint32_t fetched = 0;
  while (!found && list->Next(1, &record, &fetched) == S_OK && fetched == 1) {
    found = record.cfFormat == format;
    // Next fills each record with its own copy of the target device, so it is freed for every
    // record, matching or not.
    std::free(record.ptd);
  }
  list->Release();
  return found;
}

}  // namespace UI
}  // namespace Helvar
