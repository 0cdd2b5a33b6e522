#include "DesktopEntry.h"

namespace Helvar {

namespace {

// A string value: backslash and the control characters the format names are
// escaped.
std::string EscapeValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c; break;
    }
  }
  return out;
}

// One Exec argument: quoted when it holds a reserved character, with ",
// `, $ and \ escaped inside the quotes; % doubled so it is no field code.
std::string QuoteExecArgument(const std::string& argument) {
  static const std::string kReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string body;
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') body += '\\';
    if (c == '%') body += '%';
    body += c;
  }
  if (argument.empty() || argument.find_first_of(kReserved) != std::string::npos) return '"' + body + '"';
  return body;
}

}  // namespace

std::string ComposeAutostartEntry(const std::string& name, const std::string& program, const std::string& folder,
                                  std::uint32_t delay) {
  std::string exec = QuoteExecArgument(program);
  if (delay != 0) exec += " -delay " + std::to_string(delay);
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + EscapeValue(name) + "\n"
         "Exec=" + EscapeValue(exec) + "\n"
         "Path=" + EscapeValue(folder) + "\n"
         "Terminal=false\n";
}

}  // namespace Helvar
