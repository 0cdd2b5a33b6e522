#pragma once
// The base a theme derives from: it knows the theme's folder, loads the
// theme's pictures from there at the display's scale, and keeps a 1 x 1
// placeholder to hand out where a picture is missing. Every ITheme
// operation stays for the theme to implement.
#include <wx/string.h>

#include <vector>

#include "helvar/ITheme.h"
#include "helvar/api/hlv1api_export.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

class HLV1API_EXPORT ThemeBase : public ITheme {
 public:
  explicit ThemeBase(const wxString& path);
  ~ThemeBase() override;
  ThemeBase(const ThemeBase&) = delete;
  ThemeBase& operator=(const ThemeBase&) = delete;

  // The theme folder given at construction.
  const wxString& GetPath() const { return path_; }
  // A transparent 1 x 1 bitmap, owned by the theme.
  const Bitmap& GetEmptyBitmap() const { return empty_; }

  // Loads `name` (relative to the theme folder unless absolute), scaled by
  // HLV_FACTOR_SCALE and, when both sides of `size` are at least 1, fitted
  // inside `size`. On failure `out` is left as it was, so a caller may
  // preset it with the placeholder.
  // A picture loaded before is handed out again (its pixels shared) while
  // its file keeps its time and size: a theme asks for the same few at
  // every show.
  bool LoadBitmap(const wxString& name, const Size& size, Bitmap& out);

 private:
  struct LoadedPicture;
  wxString path_;
  Bitmap empty_;
  std::vector<LoadedPicture> loaded_;  // oldest first
};

}  // namespace UI
}  // namespace Helvar
