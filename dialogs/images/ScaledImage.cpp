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

std::int64_t Megabytes(std::int64_t bytes) { return (bytes + (1 << 20) - 1) >> 20; }

// The warning for a picture of `frame`'s size whose decoding takes `bytes`
// (0: more than the budget, by how much unknown).
void WarnOverBudget(const wxString& path, const hlv::platform::DeclaredFrame& frame, std::int64_t bytes) {
  const auto width = static_cast<long long>(frame.width), height = static_cast<long long>(frame.height);
  const auto budget = static_cast<long long>(Megabytes(kWholeDecodeBudget));
  if (bytes > 0)
    Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE,
                          L"Picture '%ls' not loaded: decoding its %lld x %lld pixels takes %lld MB, more than the "
                          L"%lld MB a picture may take.",
                          path.wc_str(), width, height, static_cast<long long>(Megabytes(bytes)), budget);
  else
    Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE,
                          L"Picture '%ls' not loaded: decoding its %lld x %lld pixels takes more than the %lld MB a "
                          L"picture may take.",
                          path.wc_str(), width, height, budget);
}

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
// declares is too large to decode, more than its bytes can hold, or more
// than a picture decoded whole may take where it cannot be decoded reduced;
// kNothing when it declares nothing readable. `largest`, when given, gets
// the frame of the most pixels.
Declared CheckDeclaredSize(const wxString& path, bool warn, hlv::platform::DeclaredFrame* largest = nullptr) {
  if (!IsRegularOrMissing(path, warn)) return Declared::kRefused;
  const auto frames = hlv::platform::ReadDeclaredFrames(path.utf8_string());
  if (frames.empty()) return Declared::kNothing;
  const auto refuse = [&](const hlv::platform::DeclaredFrame& frame, const wchar_t* reason) {
    if (warn)
      Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE, reason, path.wc_str(), static_cast<long long>(frame.width),
                            static_cast<long long>(frame.height));
    return Declared::kRefused;
  };
  std::int64_t pixels = 0;
  for (const auto& frame : frames) {
    // Sides first: two 32-bit sides would overflow the product.
    const bool tooWide = frame.width > Bitmap::kMaxSide || frame.height > Bitmap::kMaxSide;
    if (!tooWide) pixels += frame.width * frame.height;
    if (tooWide || pixels > kMaxPixels)
      return refuse(frame, L"Picture '%ls' not loaded: it declares %lld x %lld pixels, more than a bitmap holds.");
    if (!frame.heldByBytes)
      return refuse(frame, L"Picture '%ls' not loaded: it declares %lld x %lld pixels, more than its bytes hold.");
    if (frame.leastDecodeBytes > kWholeDecodeBudget) {
      if (warn) WarnOverBudget(path, frame, frame.leastDecodeBytes);
      return Declared::kRefused;
    }
  }
  if (largest)
    *largest = *std::max_element(frames.begin(), frames.end(),
                                 [](const auto& a, const auto& b) { return a.width * a.height < b.width * b.height; });
  return Declared::kDecodable;
}

// One warning, when `warn`, for a picture whose headers were read and whose
// data no decoder could.
bool Broken(const wxString& path, bool warn) {
  if (warn) Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE, L"Picture '%ls' not loaded: its data is broken.", path.wc_str());
  return false;
}

// The reduced pixels as an image with an alpha channel.
wxImage ToImage(const hlv::platform::ReducedPicture& picture) {
  wxImage image(picture.width, picture.height, false);
  std::memcpy(image.GetData(), picture.rgb.data(), picture.rgb.size());
  image.SetAlpha();
  std::memcpy(image.GetAlpha(), picture.alpha.data(), picture.alpha.size());
  return image;
}

// LoadImageQuietly, which warns only when `warn`; a PNG or JPEG (also inside
// an icon) whose largest frame is at least twice `cover` on both sides (when
// both sides of it are at least 1) is decoded at a fraction of its size that
// still covers it. `cover` is given the declared size and answers the size
// to cover. What the reduced decoder cannot read goes to the toolkit's
// reader when its whole decode fits the budget.
template <typename Cover>
bool LoadUnscaled(wxImage& image, const wxString& path, wxBitmapType type, int index, bool warn, Cover cover) {
  EnsureImageHandlers();
  hlv::platform::DeclaredFrame largest;
  if (CheckDeclaredSize(path, warn, &largest) != Declared::kDecodable) return false;
  // Only a picture asked for as the file's own may be called broken: a
  // frame or format it lacks is the caller's question.
  const bool ownPicture = type == wxBITMAP_TYPE_ANY && index <= 0;
  const Size wanted = cover(static_cast<int>(largest.width), static_cast<int>(largest.height));
  if (wanted.width >= 1 && wanted.height >= 1 && ownPicture) {
    hlv::platform::ReducedPicture reduced;
    switch (hlv::platform::DecodeReduced(path.utf8_string(), index, wanted.width, wanted.height, kWholeDecodeBudget,
                                         reduced)) {
      case hlv::platform::ReducedResult::kDecoded:
        image = ToImage(reduced);
        return true;
      case hlv::platform::ReducedResult::kBroken:
        if (largest.wholeDecodeBytes > kWholeDecodeBudget) return Broken(path, warn);
        break;
      case hlv::platform::ReducedResult::kTooCostly:
        // The toolkit's reader would take more still.
        if (warn) WarnOverBudget(path, largest, 0);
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
    if (!gif || (type != wxBITMAP_TYPE_ANY && type != wxBITMAP_TYPE_GIF)) return false;
    if (!LoadGifFrame(loaded, path, kMaxPixels, index)) return ownPicture ? Broken(path, warn) : false;
    image = loaded;
    return true;
  }
  wxLogNull quiet;
  if (!loaded.LoadFile(path, type, index)) return ownPicture ? Broken(path, warn) : false;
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
