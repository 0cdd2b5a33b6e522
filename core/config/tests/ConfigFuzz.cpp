// libFuzzer target: a settings file of arbitrary bytes is loaded, read in
// every typed way, changed and saved into a temporary folder. Nothing may
// crash or leak, the saved file must parse, and it must read back as the
// store read before the save.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/xml/xml.h>

#include "helvar/ConfigXML.h"
#include "helvar/Utils.h"
#include "helvar/XmlTree.h"

// The store asks the utilities for the program folder; without them every
// folder is taken as given.
Helvar::Utils* Helvar::Utils::INSTANCE = nullptr;

namespace {

using Helvar::ConfigXML;

// The names the seeds use, and the core's own.
const wchar_t* const kNames[][2] = {
    {L"General", L"Long"},      {L"General", L"StartWithSystem"}, {L"General", L"SystemStartDelay"},
    {L"Hotkey", L"HotkeyChar"}, {L"Hotkey", L"ExcludeProcess"},   {L"A", L"k"},
    {L"A", L"list"},            {L"", L""},                        {L"State", L"Kickoff"},
};

struct Reads {
  wxString text;
  std::int32_t number;
  bool flag;
  double real;
  wxArrayString values;
};

Reads Read(const ConfigXML& config, const wchar_t* catalog, const wchar_t* key) {
  Reads reads{config.GetString(catalog, key, "\x01"), config.GetLong(catalog, key, -77),
              config.GetBool(catalog, key, true), config.GetDouble(catalog, key, 0.5), {}};
  config.Get(catalog, key, reads.values);
  return reads;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string& Folder() {
  static std::string folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Memory-backed when there is such a folder: every save is flushed to disk.
  std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/hlv-config-fuzz-XXXXXX" : "/tmp/hlv-config-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  Folder() = pattern;
  // The refusal lines go to standard output; libFuzzer reports on standard error.
  const int quiet = open("/dev/null", O_WRONLY);
  dup2(quiet, STDOUT_FILENO);
  close(quiet);
  std::atexit([] { std::system(("rm -rf '" + Folder() + "'").c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const wxString folder = wxString::FromUTF8(Folder());
  std::ofstream(Folder() + "/in.xml", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  ConfigXML loaded("in.xml", folder);
  Reads before[sizeof kNames / sizeof kNames[0]];
  for (std::size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) before[i] = Read(loaded, kNames[i][0], kNames[i][1]);

  ConfigXML saved("in.xml", folder);
  saved.SetString(L"Fuzz", L"key", L"value");
  std::remove((Folder() + "/in.xml").c_str());
  if (!saved.Save()) std::abort();

  Helvar::XmlParseFailure failure;
  wxXmlNode* tree = Helvar::ParseXmlTree(ReadBytes(Folder() + "/in.xml"), Helvar::kSettingsXmlBounds, failure);
  if (!tree) std::abort();
  delete tree;
  const ConfigXML reloaded("in.xml", folder);
  if (reloaded.GetString(L"Fuzz", L"key", L"") != L"value") std::abort();
  for (std::size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) {
    const Reads after = Read(reloaded, kNames[i][0], kNames[i][1]);
    if (after.text != before[i].text || after.number != before[i].number || after.flag != before[i].flag ||
        !(after.real == before[i].real || (after.real != after.real && before[i].real != before[i].real)) ||
        after.values != before[i].values)
      std::abort();
  }
  return 0;
}
