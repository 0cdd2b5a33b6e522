// libFuzzer target: a plug-in package of arbitrary bytes is read (central
// directory, entry names) and unpacked into a staging folder two levels
// below a fresh root. Whatever the bytes, nothing may appear in the root
// outside the staging folder, and the staging folder may hold only folders
// and regular files (no link that could lead out of it).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/plugins/PackageExtractor.h"
#include "core/plugins/ZipCatalog.h"

namespace fs = std::filesystem;

namespace {

using Helvar::plugins::SafeEntryPath;

std::string& Root() {
  static std::string root;
  return root;
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A safe path has only plain components.
void CheckSafe(const std::string& name) {
  bool directory = false;
  const std::string path = SafeEntryPath(name, directory);
  if (path.empty()) return;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos) std::abort();
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/hlv-zip-fuzz-XXXXXX" : "/tmp/hlv-zip-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  Root() = pattern;
  const int quiet = open("/dev/null", O_WRONLY);  // the refusal lines; libFuzzer reports on standard error
  dup2(quiet, STDOUT_FILENO);
  close(quiet);
  std::atexit([] { fs::remove_all(Root()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string package = Root() + "/in.HLV";
  const std::string stage = Root() + "/a/b/stage";
  std::ofstream(package, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  fs::create_directories(stage);

  CheckSafe(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<Helvar::plugins::ZipCatalogEntry> entries;
  if (Helvar::plugins::ReadZipCatalog(wxString::FromUTF8(package), 1000, entries))
    for (const auto& entry : entries) CheckSafe(entry.name);

  Helvar::plugins::PackageLimits limits;
  limits.entries = 1000;
  limits.bytes = 1 << 20;
  Helvar::plugins::ExtractPackage(wxString::FromUTF8(package), wxString::FromUTF8(stage), limits);

  if (Names(Root()) != std::set<std::string>{"in.HLV", "a"} || Names(Root() + "/a") != std::set<std::string>{"b"} ||
      Names(Root() + "/a/b") != std::set<std::string>{"stage"})
    std::abort();
  for (const auto& entry : fs::recursive_directory_iterator(stage)) {
    const fs::file_type type = entry.symlink_status().type();
    if (type != fs::file_type::directory && type != fs::file_type::regular) std::abort();
  }
  fs::remove_all(Root() + "/a");
  return 0;
}
