// Writes the seed inputs of the settings fuzz target into a folder:
//   settings_seeds <folder>
// A store saved by the store itself, and small cousins of the hostile files.
#include <fstream>
#include <string>
#include <utility>

#include "HostileSettings.h"
#include "helvar/ConfigXML.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  const std::pair<std::string, std::string> files[] = {
      {"nested-64.xml", NestedSettings(64)},
      {"nested-65.xml", NestedSettings(65)},
      {"long-value.xml", OneLongValueSettings(1000)},
      {"no-markup.xml", std::string(200, 'x')},
      // Mixed content and blanks in values: both once changed with every save.
      {"mixed-value.xml",
       "<configuration><config catalog=\"Hotkey\"><property key=\"ExcludeProcess\">"
       "<value>x<b/>y</value><value> </value></property></config></configuration>"},
  };
  for (const auto& [name, bytes] : files) std::ofstream(folder + "/" + name, std::ios::binary) << bytes;

  Helvar::ConfigXML store("saved.xml", wxString::FromUTF8(folder));
  store.SetLong("General", "SystemStartDelay", 5);
  store.SetBool("General", "StartWithSystem", false);
  store.SetDouble("General", "Long", 0.25);
  store.SetString("Hotkey", "HotkeyChar", L"S & <\u00e9>\ttab");
  wxArrayString processes;
  for (const char* name : {"game.exe", "", "a b"}) processes.push_back(name);
  store.Set("Hotkey", "ExcludeProcess", processes);
  return store.Save() ? 0 : 1;
}
