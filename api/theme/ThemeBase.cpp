#include "helvar/api/ThemeBase.h"

#include "helvar/api/ThemePath.h"
#include "helvar/dialogs/ScaledImage.h"

namespace Helvar {
namespace UI {

ThemeBase::ThemeBase(const wxString& path) : path_(path), empty_(1, 1) {}

ThemeBase::~ThemeBase() = default;

bool ThemeBase::LoadBitmap(const wxString& name, const Size& size, Bitmap& out) {
  wxImage image;
  if (!LoadScaledImage(image, ResolveThemePath(name, path_), size)) return false;
  // A picture the toolkit refuses (too large) must not empty the preset.
  Bitmap loaded(image);
  if (!loaded.IsOk()) return false;
  out = loaded;
  return true;
}

}  // namespace UI
}  // namespace Helvar
