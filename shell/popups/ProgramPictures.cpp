/*
 * Resolves picture names against the program folder and loads them scaled, reading the file only
 * when PicturesAhead has no valid bitmap for that path.
 */
#include "shell/popups/ProgramPictures.h"

#include <wx/image.h>

#include "helvar/Utils.h"
#include "helvar/dialogs/ScaledImage.h"

namespace Helvar {
namespace UI {

namespace {
wxString& TestFolder() {
  static wxString folder;
  return folder;
}
}  // namespace

wxString ProgramFolder() {
  if (!TestFolder().empty()) return TestFolder();
  return Utils::INSTANCE ? Utils::INSTANCE->GetAppPath() : wxString();
}

void SetProgramFolderForTesting(const wxString& folder) { TestFolder() = folder; }

Bitmap LoadProgramPicture(const wxString& relative) {
  const wxString folder = ProgramFolder();
  // Joined to an empty folder, "Images/a.png" would become "/Images/a.png", a path from the root
  // of the file system.
  if (folder.empty()) return Bitmap();
  return LoadScaledPicture(folder + "/" + relative);
}

Bitmap LoadScaledPicture(const wxString& path) {
  const Bitmap ahead = PicturesAhead::Take(path).bitmap;
  return ahead.IsOk() ? ahead : Bitmap(LoadFactorScaledImage(path, wxBITMAP_TYPE_ANY, -1));
}

}  // namespace UI
}  // namespace Helvar
