/*
 * Turns icon files into pictures at the sizes the dialogs need. Files are loaded scaled to fit,
 * then used as they are, centred for a list, or drawn over the backgrounds of three states for a
 * preview.
 */
#include "IconImages.h"

#include <cmath>

#include <wx/settings.h>

#include "IconFiles.h"
#include "helvar/Resources.h"
#include "helvar/dialogs/ScaledImage.h"
#include "helvar/ui/Canvas.h"

namespace Helvar::item {

namespace {

UI::Bitmap LoadFitted(const IconShopConfig& config, const wxString& path) {
  wxImage image;
  if (!UI::LoadScaledImage(image, UnderBase(config.path, path), config.size)) return UI::Bitmap();
  return UI::Bitmap(image);
}

}  // namespace

// Computed once, on the first call, and truncated: a factor of 1.33 gives 42 from 42.56. The
// loader's thread may make that first call, which C++ allows for a local static.
UI::Size ListIconSize() {
  static const UI::Size size{static_cast<std::int32_t>(std::trunc(32 * HLV_FACTOR_SCALE)),
                             static_cast<std::int32_t>(std::trunc(32 * HLV_FACTOR_SCALE))};
  return size;
}

bool LoadIconBitmap(const IconShopConfig& config, const wxString& path, UI::Bitmap& bitmap) {
  if (path.empty()) {
    bitmap = config.icon[0];
    return bitmap.IsOk();
  }
  // Loaded into a local first, so a file that fails does not disturb the caller's bitmap.
  UI::Bitmap loaded = LoadFitted(config, path);
  if (!loaded.IsOk()) return false;
  bitmap = loaded;
  return true;
}

wxImage CentredOn(const wxImage& image, const UI::Size& size) {
  if (image.GetWidth() == size.width && image.GetHeight() == size.height) return image;
  wxImage centred = image;
  // A 20 by 32 image on a 32 square lands at (6, 0), and a 40 wide one at -4, losing 4 columns on
  // each side. The three -1 values fill the margin with the mask colour, which wxImage picks if
  // none is set.
  centred.Resize(wxSize(size.width, size.height),
                 wxPoint((size.width - image.GetWidth()) / 2, (size.height - image.GetHeight()) / 2), -1, -1, -1);
  return centred;
}

bool LoadListIcon(const wxString& file, bool disabled, wxImage& icon) {
  wxImage image;
  if (!UI::LoadScaledImage(image, file, ListIconSize())) return false;
  image = CentredOn(image, ListIconSize());
  icon = disabled ? image.ConvertToDisabled(0) : image;
  return true;
}

void ComposePreview(const IconShopConfig& config, const wxString (&paths)[3], UI::Color face,
                    UI::Bitmap (&composites)[3]) {
  UI::Bitmap icons[3];
  if (paths[0].empty() && paths[1].empty() && paths[2].empty()) {
    for (int state = 0; state < 3; ++state) icons[state] = config.icon[state];
  } else {
    // Order matters, as each state may borrow the one before. With just a hover path, normal stays
    // empty and press shows the hover icon. A path that fails to load gives an empty icon, and
    // that is passed on too.
    icons[0] = paths[0].empty() ? UI::Bitmap() : LoadFitted(config, paths[0]);
    icons[1] = paths[1].empty() ? icons[0] : LoadFitted(config, paths[1]);
    icons[2] = paths[2].empty() ? icons[1] : LoadFitted(config, paths[2]);
  }
  UI::Canvas* canvas = UI::Canvas::CreateInstance(UI::Size{1, 1}, &HLV_MODULE);
  if (!canvas) return;
  canvas->SetBackgroundColor(face);
  const UI::Rect whole{0, 0, 65535, 65535};
  // One canvas serves all three states, so it is pointed at each composite and cleared to the face
  // colour before drawing.
  for (int state = 0; state < 3; ++state) {
    const UI::Bitmap& background = config.background[state];
    composites[state] = UI::Bitmap(background.IsOk() ? background.GetWidth() : 0,
                                   background.IsOk() ? background.GetHeight() : 0);
    if (!composites[state].IsOk()) continue;
    canvas->SetBitmap(composites[state]);
    canvas->Clear();
    canvas->Draw(background, UI::Point{0, 0}, whole, 255);
    const UI::Bitmap& icon = icons[state];
    if (icon.IsOk())
      canvas->Draw(icon,
                   UI::Point{(background.GetWidth() - icon.GetWidth()) / 2 + config.offset.x,
                             (background.GetHeight() - icon.GetHeight()) / 2 + config.offset.y},
                   whole, 255);
  }
  canvas->SetBitmap(UI::Bitmap());
  canvas->Release();
}

UI::Color FaceColour() {
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  // Red belongs in bits 16-23 of the canvas's colour, not where wxColour's
  // packed value keeps it.
  return UI::Color(0xFF030303u | static_cast<std::uint32_t>(face.Red()) << 16 |
                   static_cast<std::uint32_t>(face.Green()) << 8 | face.Blue());
}

}  // namespace Helvar::item
