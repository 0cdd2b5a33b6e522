#include "helvar/dialogs/ScaledImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

#include <wx/imagbmp.h>
#include <wx/log.h>

#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "helvar/ui/Bitmap.h"
#include "dialogs/images/GifStill.h"
#include "platform/files/RegularFile.h"
#include "platform/images/DeclaredImageSize.h"
#include "platform/images/ReducedPicture.h"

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
// formats, bitmaps included, which only the toolkit's start-up registers.
// Pool threads load too, so the registration happens once.
void EnsureImageHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP)) wxImage::AddHandler(new wxBMPHandler);
  });
}

// A picture's pixels must fit a Bitmap, four bytes each: larger ones are
// refused before a decoder spends seconds and gigabytes on them.
constexpr std::int64_t kMaxPixels = Bitmap::kMaxBytes / 4;

enum class Declared { kNothing, kDecodable, kRefused };

// False, with one warning naming the file when `warn`, for a path that is
// there but is no regular file: a named pipe would hold every decoder that
// opens it until a writer comes.
bool IsRegularOrMissing(const wxString& path, bool warn) {
  if (hlv::platform::KindOfFile(path.utf8_string()) != hlv::platform::FileKind::kOther) return true;
  if (warn)
    Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE, L"Picture '%ls' not loaded: it is not a regular file.",
                          path.wc_str());
  return false;
}

// kRefused, with one warning naming the file when `warn`, when what `path`
// declares is too large to decode or more than its bytes can hold; kNothing
// when it declares nothing readable. `first`, when given, gets the first
// frame's size.
Declared CheckDeclaredSize(const wxString& path, bool warn, hlv::platform::DeclaredFrame* first = nullptr) {
  if (!IsRegularOrMissing(path, warn)) return Declared::kRefused;
  const auto frames = hlv::platform::ReadDeclaredFrames(path.utf8_string());
  if (frames.empty()) return Declared::kNothing;
  if (first) *first = frames.front();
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
      return Declared::kRefused;
    }
    if (!frame.heldByBytes) {
      if (warn)
        Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE,
                              L"Picture '%ls' not loaded: it declares %lld x %lld pixels, more than its bytes hold.",
                              path.wc_str(), static_cast<long long>(frame.width), static_cast<long long>(frame.height));
      return Declared::kRefused;
    }
  }
  return Declared::kDecodable;
}

// The reduced pixels as an image with an alpha channel.
wxImage ToImage(const hlv::platform::ReducedPicture& picture) {
  wxImage image(picture.width, picture.height, false);
  std::memcpy(image.GetData(), picture.rgb.data(), picture.rgb.size());
  image.SetAlpha();
  std::memcpy(image.GetAlpha(), picture.alpha.data(), picture.alpha.size());
  return image;
}

// LoadImageQuietly, whose guard warns only when `warn`; a PNG or JPEG whose
// first frame is at least twice `cover` on both sides (when both sides of
// it are at least 1) is decoded at a fraction of its size that still covers
// it. `cover` is given the declared size and answers the size to cover.
template <typename Cover>
bool LoadUnscaled(wxImage& image, const wxString& path, wxBitmapType type, int index, bool warn, Cover cover) {
  EnsureImageHandlers();
  hlv::platform::DeclaredFrame first;
  if (CheckDeclaredSize(path, warn, &first) != Declared::kDecodable) return false;
  const Size wanted = cover(static_cast<int>(first.width), static_cast<int>(first.height));
  if (wanted.width >= 1 && wanted.height >= 1 && type == wxBITMAP_TYPE_ANY && index <= 0) {
    hlv::platform::ReducedPicture reduced;
    switch (hlv::platform::DecodeReduced(path.utf8_string(), wanted.width, wanted.height, reduced)) {
      case hlv::platform::ReducedResult::kDecoded:
        image = ToImage(reduced);
        return true;
      case hlv::platform::ReducedResult::kBroken:
        return false;
      case hlv::platform::ReducedResult::kNotReduced:
        break;
    }
  }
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

// Nothing to cover: the picture at its own size.
Size WholePicture(int, int) { return Size{0, 0}; }

// A picture of `width` x `height` at the display's scale, then inside
// `maxSize` when both its sides are at least 1.
Size FittedSize(int width, int height, const Size& maxSize) {
  Size fitted{ScaledSide(width), ScaledSide(height)};
  if (maxSize.width >= 1 && maxSize.height >= 1) {
    if (fitted.width > maxSize.width) {
      fitted.height = Proportional(fitted.height, maxSize.width, fitted.width);
      fitted.width = maxSize.width;
    }
    if (fitted.height > maxSize.height) {
      fitted.width = Proportional(fitted.width, maxSize.height, fitted.height);
      fitted.height = maxSize.height;
    }
  }
  return fitted;
}

// `loaded` at the display's scale, inside `maxSize` when both its sides are
// at least 1, with an alpha channel.
void ScaleLoaded(wxImage& loaded, const Size& maxSize) {
  const Size fitted = FittedSize(loaded.GetWidth(), loaded.GetHeight(), maxSize);
  if (fitted.width != loaded.GetWidth() || fitted.height != loaded.GetHeight())
    loaded.Rescale(fitted.width, fitted.height, wxIMAGE_QUALITY_HIGH);
  // A picture with a mask colour keeps it as transparency; any other becomes opaque.
  if (!loaded.HasAlpha()) loaded.InitAlpha();
}

// The decoded size that, at the display's scale, still fills what a picture
// of `width` x `height` is shown at inside `maxSize`; nothing to cover when
// no largest size is given.
Size CoverForFitting(int width, int height, const Size& maxSize) {
  if (maxSize.width < 1 || maxSize.height < 1 || width < 1 || height < 1) return Size{0, 0};
  const Size fitted = FittedSize(width, height, maxSize);
  const auto unscaled = [](int side) {
    const double factor = HLV_FACTOR_SCALE > 0 ? HLV_FACTOR_SCALE : 1.0;
    return static_cast<int>(std::clamp(std::ceil(side / factor), 1.0, 32768.0));
  };
  return Size{unscaled(fitted.width), unscaled(fitted.height)};
}

}  // namespace

bool DeclaresTooLargeSize(const wxString& path) { return CheckDeclaredSize(path, true) == Declared::kRefused; }

bool DeclaresDecodableSize(const wxString& path) { return CheckDeclaredSize(path, true) == Declared::kDecodable; }

bool LoadImageQuietly(wxImage& image, const wxString& path, wxBitmapType type, int index) {
  return LoadUnscaled(image, path, type, index, true, WholePicture);
}

bool LoadImageQuietly(wxImage& image, const wxString& path, const Size& wanted, wxBitmapType type, int index) {
  return LoadUnscaled(image, path, type, index, true, [&wanted](int, int) { return wanted; });
}

bool LoadScaledImage(wxImage& image, const wxString& path, const Size& maxSize, wxBitmapType type, int index) {
  wxImage loaded;
  const auto cover = [&maxSize](int width, int height) { return CoverForFitting(width, height, maxSize); };
  if (!LoadUnscaled(loaded, path, type, index, true, cover)) return false;
  ScaleLoaded(loaded, maxSize);
  image = loaded;
  return true;
}

bool LoadFactorScaledImageSilently(wxImage& image, const wxString& path) {
  wxImage loaded;
  if (!LoadUnscaled(loaded, path, wxBITMAP_TYPE_ANY, -1, false, WholePicture)) return false;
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
