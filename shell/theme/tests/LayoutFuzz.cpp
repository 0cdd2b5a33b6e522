// libFuzzer target: a layout file of arbitrary bytes is loaded, its items
// read, saved and loaded again, three times over. Nothing may crash or leak;
// a file that does not load is kept aside byte for byte; every item reads the
// same after each save, and the third save writes what the second wrote.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "helvar/api/ItemFormat.h"
#include "shell/theme/LauncherLayout.h"

namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every item's values, in document order, one line each.
void ReadItems(wxXmlNode* node, std::vector<wxString>& items) {
  for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
    if (child->GetType() != wxXML_ELEMENT_NODE) continue;
    Helvar::ItemValues values;
    if (Helvar::ReadItemElement(child, "", values))
      items.push_back(wxString::Format("%u|%s|%s|%s|%s|%s|%d|%s|%u", values.type, values.name, values.normal,
                                       values.hover, values.press, values.folder, values.action, values.command,
                                       values.extra));
    ReadItems(child, items);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/hlv-layout-fuzz-XXXXXX" : "/tmp/hlv-layout-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  Folder() = pattern;
  // The warnings go to standard output; libFuzzer reports on standard error.
  const int quiet = open("/dev/null", O_WRONLY);
  dup2(quiet, STDOUT_FILENO);
  close(quiet);
  std::atexit([] { std::filesystem::remove_all(Folder()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = Folder() + "/Launcher.xml";
  std::ofstream(path, std::ios::binary) << bytes;
  const Helvar::LauncherLayout layout(wxString::FromUTF8(Folder()));

  std::vector<wxString> first;
  std::vector<std::string> saves;
  for (int round = 0; round < 3; ++round) {
    const std::unique_ptr<wxXmlNode> root = layout.Load();
    if (!root || root->GetName() != "Launcher") std::abort();
    if (round == 0 && !fs::exists(path)) {
      // Set aside: the one other entry holds the bytes as they were.
      std::vector<fs::path> kept;
      for (const auto& entry : fs::directory_iterator(Folder())) kept.push_back(entry.path());
      if (kept.size() != 1 || ReadBytes(kept[0]) != bytes) std::abort();
      return 0;
    }
    std::vector<wxString> items;
    ReadItems(root.get(), items);
    if (round == 0) first = items;
    if (items != first) std::abort();
    if (!layout.Save(root.get())) {
      // Only text the layout cannot hold may refuse a save, and then the file stays.
      if (ReadBytes(path) != (round == 0 ? bytes : saves.back())) std::abort();
      return 0;
    }
    saves.push_back(ReadBytes(path));
  }
  if (saves[2] != saves[1]) std::abort();
  return 0;
}
