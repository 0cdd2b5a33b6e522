#include "helvar/api/ThemeBase.h"

#include <wx/filename.h>
#include <wx/image.h>

#include "helvar/api/ThemePath.h"
#include "helvar/Resources.h"
#include "helvar/dialogs/ScaledImage.h"

namespace Helvar {
namespace UI {

namespace {

// A theme names a handful of pictures; past this many the oldest goes.
constexpr std::size_t kMostLoaded = 16;

}  // namespace

struct ThemeBase::LoadedPicture {
  wxString file;  // absolute
  Size size;
  double scale;
  wxDateTime modified;
  wxULongLong bytes;
  Bitmap bitmap;
};

ThemeBase::ThemeBase(const wxString& path) : path_(path), empty_(1, 1) {}

ThemeBase::~ThemeBase() = default;

bool ThemeBase::LoadBitmap(const wxString& name, const Size& size, Bitmap& out) {
  wxFileName file(ResolveThemePath(name, path_));
  file.MakeAbsolute();
  const wxString path = file.GetFullPath();
  const wxDateTime modified = file.GetModificationTime();
  const wxULongLong bytes = file.GetSize();
  for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
    if (it->file != path || it->size != size || it->scale != HLV_FACTOR_SCALE) continue;
    if (modified.IsValid() && it->modified == modified && it->bytes == bytes) {
      out = it->bitmap;
      return true;
    }
    loaded_.erase(it);
    break;
  }
  wxImage image;
  if (!LoadScaledImage(image, path, size)) return false;
  // A picture the toolkit refuses (too large) must not empty the preset.
  Bitmap loaded(image);
  if (!loaded.IsOk()) return false;
  if (modified.IsValid()) {
    if (loaded_.size() >= kMostLoaded) loaded_.erase(loaded_.begin());
    loaded_.push_back({path, size, HLV_FACTOR_SCALE, modified, bytes, loaded});
  }
  out = loaded;
  return true;
}

}  // namespace UI
}  // namespace Helvar
