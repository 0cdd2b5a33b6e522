/*
 * Ties the slots of the Image enum to picture files through one table and fills them from a theme
 * folder. PicturesToRead and Load walk the same table and build their paths with the same helper,
 * so a picture read ahead is found again by its path. Load also records the folder and a flag for
 * each picture, and BoxBackground relies on both, so Load has to come first. The two box
 * backgrounds are decoded on request and not stored.
 */
#include "launcher/theme/ThemeImages.h"


#include "helvar/dialogs/ScaledImage.h"

namespace zaq {

namespace {

struct Source {
  const wchar_t* folder;
  const wchar_t* file;
  Image slot;
};

// Each slot has a single row, and the folder is part of the key: help_normal.png stands under both
// "symbol" and "icon" for different slots. The four slots ending in 2 have no row, because Load
// copies them from their originals. Any other slot without a row would stay an empty bitmap.
constexpr Source kSources[] = {
    {L"background", L"btn_normal.png", Image::BtnNormal},
    {L"background", L"btn_hover.png", Image::BtnHover},
    {L"background", L"btn_press.png", Image::BtnPress},
    {L"background", L"list_normal.png", Image::ListNormal},
    {L"background", L"list_hover.png", Image::ListHover},
    {L"background", L"list_press.png", Image::ListPress},
    {L"background", L"list_select.png", Image::ListSelect},
    {L"background", L"btn_mask.png", Image::BtnMask},
    {L"background", L"btn_mask_ex.png", Image::BtnMaskEx},
    {L"background", L"list_mask.png", Image::ListMask},
    {L"background", L"message.png", Image::Message},
    {L"background", L"dialog.png", Image::Dialog},
    {L"background", L"panel.png", Image::Panel},
    {L"symbol", L"help_normal.png", Image::SymbolHelpNormal},
    {L"symbol", L"help_hover.png", Image::SymbolHelpHover},
    {L"symbol", L"setting_normal.png", Image::SettingNormal},
    {L"symbol", L"setting_hover.png", Image::SettingHover},
    {L"icon", L"help_normal.png", Image::IconHelpNormal},
    {L"icon", L"help_hover.png", Image::IconHelpHover},
    {L"icon", L"run_normal.png", Image::RunNormal},
    {L"icon", L"run_hover.png", Image::RunHover},
    {L"icon", L"add_normal.png", Image::AddNormal},
    {L"icon", L"add_hover.png", Image::AddHover},
    {L"icon", L"modify_normal.png", Image::ModifyNormal},
    {L"icon", L"modify_hover.png", Image::ModifyHover},
    {L"icon", L"move_normal.png", Image::MoveNormal},
    {L"icon", L"move_hover.png", Image::MoveHover},
    {L"icon", L"remove_normal.png", Image::RemoveNormal},
    {L"icon", L"remove_hover.png", Image::RemoveHover},
    {L"icon", L"file_normal.png", Image::FileNormal},
    {L"icon", L"file_hover.png", Image::FileHover},
    {L"icon", L"folder_normal.png", Image::FolderNormal},
    {L"icon", L"folder_hover.png", Image::FolderHover},
    {L"icon", L"option_normal.png", Image::OptionNormal},
    {L"icon", L"option_hover.png", Image::OptionHover},
    {L"icon", L"theme_normal.png", Image::ThemeNormal},
    {L"icon", L"theme_hover.png", Image::ThemeHover},
    {L"icon", L"appearance_normal.png", Image::AppearanceNormal},
    {L"icon", L"appearance_hover.png", Image::AppearanceHover},
    {L"icon", L"graphics_normal.png", Image::GraphicsNormal},
    {L"icon", L"graphics_hover.png", Image::GraphicsHover},
    {L"icon", L"sound_normal.png", Image::SoundNormal},
    {L"icon", L"sound_hover.png", Image::SoundHover},
    {L"icon", L"guide_normal.png", Image::GuideNormal},
    {L"icon", L"guide_hover.png", Image::GuideHover},
    {L"icon", L"logout_normal.png", Image::LogoutNormal},
    {L"icon", L"logout_hover.png", Image::LogoutHover},
    {L"icon", L"ok_normal.png", Image::OkNormal},
    {L"icon", L"ok_hover.png", Image::OkHover},
    {L"icon", L"cancel_normal.png", Image::CancelNormal},
    {L"icon", L"cancel_hover.png", Image::CancelHover},
    {L"icon", L"default_normal.png", Image::DefaultNormal},
    {L"etc", L"indicator.png", Image::Indicator},
    {L"etc", L"insert.png", Image::Insert},
};

constexpr std::size_t kSourceCount = sizeof kSources / sizeof kSources[0];
using Pictures = std::array<Helvar::UI::Bitmap, kSourceCount>;

// With a theme path of "T", the first row gives "T/Images/background/btn_normal.png". The result
// is also what Load hands to PicturesAhead::Take, so reading ahead and loading must both build it
// here.
wxString PicturePath(const wxString& themePath, const Source& source) {
  return themePath + "/Images/" + source.folder + "/" + source.file;
}

// Keeps three places in step: PicturesToRead skips these images, Load only checks their headers,
// and BoxBackground decodes them. An image added here loses its stored bitmap, so its users must
// call BoxBackground instead of operator[].
bool IsBoxBackground(Image image) { return image == Image::Message || image == Image::Dialog; }

}  // namespace

Helvar::UI::Bitmap LoadThemePicture(const wxString& path) {
  const wxImage image = Helvar::UI::LoadFactorScaledImage(path);
  return image.IsOk() ? Helvar::UI::Bitmap(image) : Helvar::UI::Bitmap();
}

std::vector<Helvar::UI::PicturesAhead::Reading> ThemeImages::PicturesToRead(const wxString& themePath) {
  std::vector<Helvar::UI::PicturesAhead::Reading> pictures;
  // The box backgrounds are left out because Load never takes them, so decoding them ahead would
  // be work without a reader.
  for (const Source& source : kSources)
    if (!IsBoxBackground(source.slot)) pictures.push_back(Helvar::UI::ScaledPictureAhead(PicturePath(themePath, source)));
  return pictures;
}

void ThemeImages::Load(const wxString& themePath) {
  // Kept because BoxBackground builds its path long after this call has returned.
  themePath_ = themePath;
  for (const Source& source : kSources) {
    const int slot = static_cast<int>(source.slot);
    const wxString path = PicturePath(themePath, source);
    if (IsBoxBackground(source.slot)) {
      // Each box reads its background when it opens; here only its headers
      // are looked at, which also gives the warning of a refused size. The
      // two are the theme's largest pictures: decoding them here, only to
      // let them go, cost the start more than any other picture.
      loaded_[slot] = Helvar::UI::DeclaresDecodableSize(path);
      images_[slot] = Helvar::UI::Bitmap();
      continue;
    }
    Helvar::UI::Bitmap picture = Helvar::UI::PicturesAhead::Take(path).bitmap;
    // An empty result from Take, whatever its cause, leads to a read here, within this call.
    if (!picture.IsOk()) picture = LoadThemePicture(path);
    // Asked before the move on the next line, which may leave `picture` empty.
    loaded_[slot] = picture.IsOk();
    images_[slot] = std::move(picture);
  }
  // These copies come after the loop because they take what it has just stored. Running them at
  // every Load keeps them on the same theme as their originals. Their loaded_ flags stay false,
  // which does no harm as only BoxBackground reads the flags, and only for the two boxes.
  images_[static_cast<int>(Image::OptionNormal2)] = (*this)[Image::OptionNormal];
  images_[static_cast<int>(Image::OptionHover2)] = (*this)[Image::OptionHover];
  images_[static_cast<int>(Image::AddNormal2)] = (*this)[Image::AddNormal];
  images_[static_cast<int>(Image::AddHover2)] = (*this)[Image::AddHover];
}

Helvar::UI::Bitmap ThemeImages::BoxBackground(Image image) const {
  if (!IsBoxBackground(image)) return (*this)[image];
  // The flags start as false, so a call before the first Load also ends here, without trying a
  // path made from an unset folder.
  if (!loaded_[static_cast<int>(image)]) return Helvar::UI::Bitmap();
  for (const Source& source : kSources) {
    if (source.slot != image) continue;
    // Its warning, if any, was written when the theme loaded.
    wxImage picture;
    // The file may have gone or changed since Load. Leaving the loop then gives the empty bitmap
    // below, and no other row could match the slot anyway.
    if (!Helvar::UI::LoadFactorScaledImageSilently(picture, PicturePath(themePath_, source))) break;
    return Helvar::UI::Bitmap(picture);
  }
  return Helvar::UI::Bitmap();
}

}  // namespace zaq
