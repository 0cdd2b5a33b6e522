// The pictures the shell shows first, for reading beside the framework's
// start.
#include "helvar/DesktopShell.h"
#include "helvar/dialogs/ScaledImage.h"
#include "shell/desktop/Launcher.h"
#include "shell/popups/ProgramPictures.h"
#include "shell/widgets/LauncherWidget.h"
#include "ui/window/AppIcon.h"

namespace Helvar {

std::vector<UI::PicturesAhead::Reading> ShellPicturesToRead(const wxString& programFolder) {
  std::vector<UI::PicturesAhead::Reading> pictures;
  // In the order the start shows them.
  for (const char* cursor : UI::Launcher::kCursorPictures)
    pictures.push_back(UI::ScaledPictureAhead(programFolder + "/" + cursor));
  for (const wxString& path : UI::LauncherWidget::PicturePaths(programFolder))
    pictures.push_back(UI::ScaledPictureAhead(path));
  pictures.push_back(UI::AppIconAhead(programFolder));
  return pictures;
}

}  // namespace Helvar
