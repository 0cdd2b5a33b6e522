#pragma once
// The text of an XDG autostart entry (Desktop Entry Specification 1.5).
#include <cstdint>
#include <string>

namespace Helvar {

// A complete entry, UTF-8: Type=Application, Name=`name`, Exec=`program`
// quoted as one argument plus "-delay N" when `delay` is not 0, Path=`folder`.
std::string ComposeAutostartEntry(const std::string& name, const std::string& program, const std::string& folder,
                                  std::uint32_t delay);

}  // namespace Helvar
