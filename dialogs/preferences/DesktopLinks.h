#pragma once
// Hyperlinks of a window open with the desktop's default handler (browser,
// mail program), as every document the program opens does, rather than
// with the toolkit's own browser launcher.
class wxWindow;

namespace Helvar {
namespace prefs {

void OpenLinksWithDesktop(wxWindow* window);

}  // namespace prefs
}  // namespace Helvar
