#pragma once
// The pictures of the item dialog and the icon shop: an item's icon fitted
// to its icon set, the shop's list icons, and the preview of the three
// states composed on the item's own backgrounds.
#include <wx/image.h>
#include <wx/string.h>

#include "helvar/api/IconShopConfig.h"
#include "helvar/ui/Bitmap.h"

namespace Helvar::item {

// The side of the shop's list icons: 32 at the display's scale.
UI::Size ListIconSize();

// The normal icon an item shows for `path` (resolved against the config's
// folder and shrunk into its icon size), or the icon set's default normal
// icon when `path` is empty. False, with `bitmap` untouched, when the file
// does not load (or the default is empty).
bool LoadIconBitmap(const IconShopConfig& config, const wxString& path, UI::Bitmap& bitmap);

// `image` on a transparent square of `size`, centred (cropped around its
// centre when larger).
wxImage CentredOn(const wxImage& image, const UI::Size& size);

// A list icon from a file: shrunk into ListIconSize() keeping its aspect,
// centred on it, greyed when `disabled`. False when the file does not load.
// Safe on any thread.
bool LoadListIcon(const wxString& file, bool disabled, wxImage& icon);

// The three state composites for the chosen paths (normal, hover, press,
// relative to the config's folder): each state's background, the icon
// centred on it plus the config's offset; hover falls back to the normal
// icon and press to the hover icon when their path is empty, and the
// default icons stand in when no path is set. A state whose background is
// empty gives an empty composite. `face` is the opaque colour under it all.
void ComposePreview(const IconShopConfig& config, const wxString (&paths)[3], UI::Color face,
                    UI::Bitmap (&composites)[3]);

// The dialog face colour as the canvas takes it: opaque 0xAARRGGBB with
// the low bits of every channel set.
UI::Color FaceColour();

}  // namespace Helvar::item
