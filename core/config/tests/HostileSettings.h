#pragma once
// Settings files that once crashed or stalled the program: very deep
// nesting (the tree is freed recursively), long tokens (the parser was fed
// in small pieces) and more bytes than any settings file holds.
#include <cstddef>
#include <string>
#include <vector>

struct HostileSettings {
  const char* name;
  std::string bytes;
};

inline std::string NestedSettings(std::size_t levels) {
  std::string text;
  text.reserve(levels * 7 + 64);
  for (std::size_t i = 0; i < levels; ++i) text += "<a>";
  for (std::size_t i = 0; i < levels; ++i) text += "</a>";
  return text;
}

inline std::string OneLongValueSettings(std::size_t valueBytes) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n  <config catalog=\"General\">\n"
         "    <property key=\"Long\" value=\"" +
         std::string(valueBytes, 'v') + "\"/>\n  </config>\n</configuration>\n";
}

inline const std::vector<HostileSettings>& AllHostileSettings() {
  static const std::vector<HostileSettings> files = {
      {"150,000 nested elements", NestedSettings(150000)},
      {"10 MB without markup", std::string(10u << 20, 'x')},
      {"one 10 MB value", OneLongValueSettings(10u << 20)},
      {"more than 16 MiB", OneLongValueSettings((16u << 20) + 1)},
  };
  return files;
}
