// The pictures the shell shows first, read beside the framework's start.
#include "helvar/DesktopShell.h"
#include "shell/desktop/Launcher.h"
#include "shell/popups/ProgramPictures.h"
#include "shell/widgets/LauncherWidget.h"
#include "ui/pictures/PicturesAhead.h"
#include "ui/window/AppIcon.h"

namespace Helvar {

void ReadShellPicturesAhead(const wxString& programFolder) {
  std::vector<std::pair<wxString, UI::PicturesAhead::Decode>> pictures;
  // In the order the start shows them.
  for (const char* cursor : UI::Launcher::kCursorPictures)
    pictures.push_back(UI::ScaledPictureAhead(programFolder + "/" + cursor));
  for (const wxString& path : UI::LauncherWidget::PicturePaths(programFolder))
    pictures.push_back(UI::ScaledPictureAhead(path));
  pictures.push_back(UI::AppIconAhead(programFolder));
  UI::PicturesAhead::Start(std::move(pictures));
}

void DropShellPicturesAhead() { UI::PicturesAhead::Drop(); }

}  // namespace Helvar
