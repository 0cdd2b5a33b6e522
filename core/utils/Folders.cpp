/*
 * Forwards folder removal and moving to the platform's tree functions, with paths converted to
 * UTF-8 and results returned unchanged.
 */
#include <string>

#include "helvar/Utils.h"
#include "platform/files/DirTree.h"

namespace Helvar {

bool Utils::RemoveDir(const wxString& path) { return hlv::platform::RemoveTree(std::string(path.utf8_str())); }

bool Utils::MoveDir(const wxString& from, const wxString& to) {
  return hlv::platform::MoveTree(std::string(from.utf8_str()), std::string(to.utf8_str()));
}

}  // namespace Helvar
