/*
 * Unpacks a ZIP archive in two passes. The first goes through the stored catalog, refuses bad
 * entries before anything is written and leaves a map from path to entry rule. The second streams
 * the entries, accepts only names in that map and counts entries and bytes again, because the data
 * may hold more than the catalog declared. A failure stops at once and leaves what was already
 * written.
 */
#include "PackageExtractor.h"

#include <map>
#include <memory>
#include <vector>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "PluginLog.h"
#include "ZipCatalog.h"

namespace Helvar::plugins {

namespace {

constexpr int kFolderMode = 0755;
constexpr int kFileMode = 0644;
constexpr int kProgramMode = 0755;

struct EntryRule {
  bool directory;
  bool executable;
};

// The stored entries by their safe path; false (logged) when any entry is
// refused or the archive declares more than the limits allow.
bool CheckCatalog(const wxString& package, const PackageLimits& limits, std::map<std::string, EntryRule>& rules) {
  std::vector<ZipCatalogEntry> entries;
  if (!ReadZipCatalog(package, limits.entries, entries)) {
    PluginLog(LOG::WARNING, L"Cannot open file '%s'.", package.wc_str());
    return false;
  }
  std::uint64_t declared = 0;
  for (const ZipCatalogEntry& entry : entries) {
    bool directory = false;
    const std::string path = SafeEntryPath(entry.name, directory);
    if (path.empty() || IsSymbolicLink(entry)) {
      PluginLog(LOG::WARNING, L"Refused zip entry '%s'.", wxString::FromUTF8(entry.name).wc_str());
      return false;
    }
    // Added up entry by entry: with a limit of 1024 MiB, two entries of 600 MiB pass the first
    // check and are refused at the second.
    declared += entry.size;
    if (declared > limits.bytes) {
      PluginLog(LOG::WARNING, L"Package expands to more than %llu bytes.",
                static_cast<unsigned long long>(limits.bytes));
      return false;
    }
    rules[path] = EntryRule{directory, IsExecutable(entry)};
  }
  return true;
}

// With the full flag missing parents are made too, and an existing folder counts as success, so
// entries can share parents.
bool MakeFolder(const wxString& path) { return wxFileName::Mkdir(path, kFolderMode, wxPATH_MKDIR_FULL); }

// Copies the current entry's data; `written` counts across all entries.
bool CopyEntry(wxZipInputStream& zip, wxFile& file, const wxString& name, const PackageLimits& limits,
               std::uint64_t& written) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    zip.Read(buffer.data(), buffer.size());
    const std::size_t got = zip.LastRead();
    // Counts the bytes really unpacked and is checked before they are written, so the disk gets no
    // more than the limit.
    written += got;
    if (written > limits.bytes) {
      PluginLog(LOG::WARNING, L"Package expands to more than %llu bytes.",
                static_cast<unsigned long long>(limits.bytes));
      return false;
    }
    if (got && file.Write(buffer.data(), got) != got) {
      PluginLog(LOG::WARNING, L"Cannot create file '%s'.", name.wc_str());
      return false;
    }
    // Tested after the write, since the last read can deliver data and reach the end together. A
    // read that gives nothing without an end would otherwise loop forever.
    if (zip.GetLastError() == wxSTREAM_EOF) return true;
    if (zip.GetLastError() != wxSTREAM_NO_ERROR || got == 0) {
      PluginLog(LOG::WARNING, L"Cannot read zip entry '%s'.", name.wc_str());
      return false;
    }
  }
}

}  // namespace

bool ExtractPackage(const wxString& package, const wxString& folder, const PackageLimits& limits) {
  std::map<std::string, EntryRule> rules;
  if (!CheckCatalog(package, limits, rules)) return false;

  wxFFileInputStream input(package);
  if (!input.IsOk()) {
    PluginLog(LOG::WARNING, L"Cannot open file '%s'.", package.wc_str());
    return false;
  }
  wxZipInputStream zip(input, wxConvUTF8);
  std::uint64_t written = 0;
  std::size_t count = 0;
  std::unique_ptr<wxZipEntry> entry;
  while (entry.reset(zip.GetNextEntry()), entry) {
    const wxString name = entry->GetInternalName();
    if (name.empty()) continue;
    // The reader's name must be one the catalog check passed (a local
    // header may name another path than the central directory).
    const auto rule = rules.find(std::string(name.utf8_str()));
    if (rule == rules.end() || ++count > limits.entries) {
      PluginLog(LOG::WARNING, L"Refused zip entry '%s'.", name.wc_str());
      return false;
    }
    const wxString target = folder + "/" + name;
    if (entry->IsDir() || rule->second.directory) {
      if (!MakeFolder(target)) {
        PluginLog(LOG::WARNING, L"Cannot create file '%s'.", target.wc_str());
        return false;
      }
      continue;
    }
    wxFile file;
    // An archive need not store its folders, so the parent is made here. Create does not
    // overwrite: a file stored twice fails at its second copy.
    if (!MakeFolder(wxFileName(target).GetPath()) ||
        !file.Create(target, false, rule->second.executable ? kProgramMode : kFileMode)) {
      PluginLog(LOG::WARNING, L"Cannot create file '%s'.", target.wc_str());
      return false;
    }
    if (!CopyEntry(zip, file, name, limits, written)) return false;
  }
  // The loop ends on a null entry both at the end of the archive and on an error; only the stream
  // state tells them apart.
  if (zip.GetLastError() != wxSTREAM_EOF) {
    PluginLog(LOG::WARNING, L"Cannot read zip entry '%s'.", package.wc_str());
    return false;
  }
  return true;
}

}  // namespace Helvar::plugins
