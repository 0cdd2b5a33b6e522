#pragma once
// The default theme's pictures, loaded from "Images" under the theme
// folder at the display's scale. A picture that does not load stays an
// empty bitmap, and whatever draws it draws nothing.
#include <array>
#include <vector>

#include <wx/string.h>

#include "helvar/ui/Bitmap.h"
#include "helvar/ui/PicturesAhead.h"

namespace zaq {

enum class Image : int {
  // background
  BtnNormal, BtnHover, BtnPress,
  ListNormal, ListHover, ListPress, ListSelect,
  BtnMask, BtnMaskEx, ListMask,
  Message, Dialog, Panel,
  // symbol
  SymbolHelpNormal, SymbolHelpHover, SettingNormal, SettingHover,
  // icon
  IconHelpNormal, IconHelpHover, RunNormal, RunHover, AddNormal, AddHover, ModifyNormal, ModifyHover,
  MoveNormal, MoveHover, RemoveNormal, RemoveHover, FileNormal, FileHover, FolderNormal, FolderHover,
  OptionNormal, OptionHover, ThemeNormal, ThemeHover, AppearanceNormal, AppearanceHover,
  GraphicsNormal, GraphicsHover, SoundNormal, SoundHover, GuideNormal, GuideHover, LogoutNormal, LogoutHover,
  OkNormal, OkHover, CancelNormal, CancelHover, DefaultNormal,
  // etc
  Indicator, Insert,
  // second copies for the menus that show these twice
  OptionNormal2, OptionHover2, AddNormal2, AddHover2,
  Count
};

class ThemeImages {
 public:
  // The pictures under `themePath`/Images for Helvar::UI::PicturesAhead,
  // read as Load reads them: a Load of that folder takes them.
  static std::vector<Helvar::UI::PicturesAhead::Reading> PicturesToRead(const wxString& themePath);

  // Reloads every picture from `themePath`/Images: those read ahead for it
  // and done are taken as they are, the others read here.
  void Load(const wxString& themePath);
  // Empty when the picture did not load, and for the boxes' backgrounds
  // (BoxBackground).
  const Helvar::UI::Bitmap& operator[](Image image) const { return images_[static_cast<int>(image)]; }
  // The background of a message box (Message or Dialog), read again from
  // its file for each box: a box draws it once into a picture of its own
  // and boxes are rare, so the theme does not hold the two largest pictures
  // it has (nearly 700 KB at scale 1) for the program's whole life. Load
  // only reads their headers. Empty when those did not declare a picture
  // that loads at Load, or when it does not load now; any other image is
  // answered as operator[] does.
  Helvar::UI::Bitmap BoxBackground(Image image) const;

 private:
  std::array<Helvar::UI::Bitmap, static_cast<int>(Image::Count)> images_;
  wxString themePath_;
  std::array<bool, static_cast<int>(Image::Count)> loaded_{};
};

// The picture file at the display's scale, with an alpha channel; empty
// when it does not load.
Helvar::UI::Bitmap LoadThemePicture(const wxString& path);

}  // namespace zaq
