#include "helvar/dialogs/ScaledImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include <wx/log.h>

#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "helvar/ui/Bitmap.h"
#include "dialogs/images/GifStill.h"
#include "platform/images/DeclaredImageSize.h"

namespace Helvar {
namespace UI {

namespace {

// A tiny factor must not make a picture vanish, and a huge one must not ask
// for more than an image can hold.
int ScaledSide(int side) {
  const double scaled = std::trunc(side * HLV_FACTOR_SCALE);
  return static_cast<int>(std::clamp(scaled, 1.0, 32768.0));
}

// `side * limit / other` without overflow, never below one pixel.
int Proportional(int side, int limit, int other) {
  const std::int64_t value = static_cast<std::int64_t>(side) * limit / other;
  return static_cast<int>(std::max<std::int64_t>(value, 1));
}

// The program's pictures load whether or not its host registered the image
// formats. Pool threads load too, so the registration happens once.
void EnsureImageHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  });
}

// A picture's pixels must fit a Bitmap, four bytes each: larger ones are
// refused before a decoder spends seconds and gigabytes on them.
constexpr std::int64_t kMaxPixels = Bitmap::kMaxBytes / 4;

enum class Declared { kNothing, kDecodable, kTooLarge };

// kTooLarge, with one warning naming the file when `warn`, when what `path`
// declares is too large to decode; kNothing when it declares nothing
// readable.
Declared CheckDeclaredSize(const wxString& path, bool warn) {
  const auto frames = hlv::platform::ReadDeclaredFrames(path.utf8_string());
  if (frames.empty()) return Declared::kNothing;
  std::int64_t pixels = 0;
  for (const auto& frame : frames) {
    // Sides first: two 32-bit sides would overflow the product.
    const bool tooWide = frame.width > Bitmap::kMaxSide || frame.height > Bitmap::kMaxSide;
    if (!tooWide) pixels += frame.width * frame.height;
    if (tooWide || pixels > kMaxPixels) {
      if (warn)
        Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE,
                              L"Picture '%ls' not loaded: it declares %lld x %lld pixels, more than a bitmap holds.",
                              path.wc_str(), static_cast<long long>(frame.width), static_cast<long long>(frame.height));
      return Declared::kTooLarge;
    }
  }
  return Declared::kDecodable;
}

// LoadImageQuietly, whose guard warns only when `warn`.
bool LoadUnscaled(wxImage& image, const wxString& path, wxBitmapType type, int index, bool warn) {
  EnsureImageHandlers();
  if (CheckDeclaredSize(path, warn) != Declared::kDecodable) return false;
  wxImage loaded;
  // The toolkit's GIF decoder writes outside its buffers on broken data:
  // GIF files go to our own reader, whatever their name says.
  const bool gif = IsGifFile(path);
  if (gif || type == wxBITMAP_TYPE_GIF) {
    if (!gif || (type != wxBITMAP_TYPE_ANY && type != wxBITMAP_TYPE_GIF) || !LoadGifFrame(loaded, path, kMaxPixels, index))
      return false;
    image = loaded;
    return true;
  }
  wxLogNull quiet;
  if (!loaded.LoadFile(path, type, index)) return false;
  image = loaded;
  return true;
}

// `loaded` at the display's scale, inside `maxSize` when both its sides are
// at least 1, with an alpha channel.
void ScaleLoaded(wxImage& loaded, const Size& maxSize) {
  int width = ScaledSide(loaded.GetWidth());
  int height = ScaledSide(loaded.GetHeight());
  if (maxSize.width >= 1 && maxSize.height >= 1) {
    if (width > maxSize.width) {
      height = Proportional(height, maxSize.width, width);
      width = maxSize.width;
    }
    if (height > maxSize.height) {
      width = Proportional(width, maxSize.height, height);
      height = maxSize.height;
    }
  }
  if (width != loaded.GetWidth() || height != loaded.GetHeight())
    loaded.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
  // A picture with a mask colour keeps it as transparency; any other becomes opaque.
  if (!loaded.HasAlpha()) loaded.InitAlpha();
}

}  // namespace

bool DeclaresTooLargeSize(const wxString& path) { return CheckDeclaredSize(path, true) == Declared::kTooLarge; }

bool DeclaresDecodableSize(const wxString& path) { return CheckDeclaredSize(path, true) == Declared::kDecodable; }

bool LoadImageQuietly(wxImage& image, const wxString& path, wxBitmapType type, int index) {
  return LoadUnscaled(image, path, type, index, true);
}

bool LoadScaledImage(wxImage& image, const wxString& path, const Size& maxSize, wxBitmapType type, int index) {
  wxImage loaded;
  if (!LoadUnscaled(loaded, path, type, index, true)) return false;
  ScaleLoaded(loaded, maxSize);
  image = loaded;
  return true;
}

bool LoadFactorScaledImageSilently(wxImage& image, const wxString& path) {
  wxImage loaded;
  if (!LoadUnscaled(loaded, path, wxBITMAP_TYPE_ANY, -1, false)) return false;
  ScaleLoaded(loaded, Size{0, 0});
  image = loaded;
  return true;
}

wxImage LoadFactorScaledImage(const wxString& path, wxBitmapType type, int index) {
  wxImage image;
  LoadScaledImage(image, path, Size{0, 0}, type, index);
  return image;
}

}  // namespace UI
}  // namespace Helvar
