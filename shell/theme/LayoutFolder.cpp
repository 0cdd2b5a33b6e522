/*
 * Picks the launcher layout's folder afresh on each call: a folder set by a test wins over the
 * application path.
 */
#include "shell/theme/LayoutFolder.h"

#include "helvar/Utils.h"

namespace Helvar {

namespace {
wxString& TestFolder() {
  static wxString folder;
  return folder;
}
}  // namespace

wxString LayoutFolder() {
  if (!TestFolder().empty()) return TestFolder();
  return Utils::INSTANCE ? Utils::INSTANCE->GetAppPath() : wxString();
}

void SetLayoutFolderForTesting(const wxString& folder) { TestFolder() = folder; }

}  // namespace Helvar
