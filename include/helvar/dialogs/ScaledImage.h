#pragma once
// Pictures of the program folder at the display's scale.
#include <cstdint>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include "helvar/helvar_export.h"
#include "helvar/ui/Geometry.h"
#include "helvar/ui/PicturesAhead.h"

namespace Helvar {
namespace UI {

// The most memory, in bytes, that decoding one picture may take where it
// cannot be decoded reduced: a bitmap (run-length ones too, also inside an
// icon), a TIFF or GIF picture decoded whole, a progressive JPEG's
// coefficients (kept at full size however small it is decoded). A picture
// that declares more is refused before a decoder allocates for it.
inline constexpr std::int64_t kWholeDecodeBudget = std::int64_t{64} << 20;

// Loads an image file and scales it to trunc(side x HLV_FACTOR_SCALE) with
// the high-quality filter (each side at least 1 pixel); an image without an
// alpha channel gets one. A file that does not load gives an invalid image;
// a missing one no message (the caller decides what a missing picture
// means), a refused or broken one the warning LoadImageQuietly gives.
HELVAR_EXPORT wxImage LoadFactorScaledImage(const wxString& path, wxBitmapType type = wxBITMAP_TYPE_ANY,
                                            int index = -1);

// Loads an image file at its own size without the toolkit's messages,
// registering the toolkit's image formats first when no one has. False,
// with `image` untouched, when the file does not load. The sizes the file
// declares are read first: a frame with a side over Bitmap::kMaxSide, more
// pixels in all than a Bitmap holds, an uncompressed frame (a bitmap, also
// inside an icon) larger than the file's bytes can hold, or a frame whose
// decoding takes more than kWholeDecodeBudget however small it is shown, is
// not decoded, and one warning names the file. A file whose headers are
// read but whose picture (the file's own, of type wxBITMAP_TYPE_ANY and
// index -1 or 0) does not decode gets one warning naming it too; a missing
// file, or one of no format read here, gets none. Safe on any thread.
HELVAR_EXPORT bool LoadImageQuietly(wxImage& image, const wxString& path, wxBitmapType type = wxBITMAP_TYPE_ANY,
                                    int index = -1);

// As LoadImageQuietly, for a picture shown no larger than `wanted` (both
// sides at least 1; otherwise the picture at its own size): a PNG (also
// inside an icon) or JPEG file, of type wxBITMAP_TYPE_ANY, declaring at
// least twice `wanted` on both sides is decoded at a whole fraction of its
// size that still covers `wanted` on both sides, so that it costs about
// what it is shown at (never the whole picture in memory); the caller
// scales the result to its place. What the reduced decoder cannot read
// (broken data, a kind it does not know) goes to the toolkit's reader when
// the whole picture's decoding fits kWholeDecodeBudget, and is otherwise
// broken. Every other picture loads at its own size. Safe on any thread.
HELVAR_EXPORT bool LoadImageQuietly(wxImage& image, const wxString& path, const Size& wanted,
                                    wxBitmapType type = wxBITMAP_TYPE_ANY, int index = -1);

// The guard LoadImageQuietly puts before any decoder, for callers that
// decode pictures another way: true, with one warning naming the file, when
// a frame `path` declares has a side over Bitmap::kMaxSide, the frames have
// more pixels in all than a Bitmap holds, an uncompressed frame is larger
// than the file's bytes can hold, or a frame takes more than
// kWholeDecodeBudget to decode however small it is shown. False otherwise, also for a file whose
// headers say nothing we can read. Safe on any thread.
HELVAR_EXPORT bool DeclaresTooLargeSize(const wxString& path);

// Whether LoadImageQuietly would hand `path` to a decoder: its headers are
// readable and declare no size the guard refuses (one warning naming the
// file when they do). Only the headers are read, so a file broken past them
// still fails its load. Safe on any thread.
HELVAR_EXPORT bool DeclaresDecodableSize(const wxString& path);

// As LoadFactorScaledImage, then, when both sides of `maxSize` are at least
// 1, reduced to fit inside it with its aspect kept (each side still at least
// 1 pixel); a large PNG or JPEG is decoded reduced, as LoadImageQuietly with
// a wanted size decodes it. False, with `image` untouched, when the file
// does not load. Safe on any thread: the pool's icon loaders call it.
HELVAR_EXPORT bool LoadScaledImage(wxImage& image, const wxString& path, const Size& maxSize,
                                   wxBitmapType type = wxBITMAP_TYPE_ANY, int index = -1);

// As LoadFactorScaledImage, but false (and `image` untouched) for a file
// that does not load, and silent also where LoadImageQuietly's guard would
// warn: for pictures read ahead on another thread, whose reader loads a
// refused one again in its own time, where its warning belongs. Safe on
// any thread.
HELVAR_EXPORT bool LoadFactorScaledImageSilently(wxImage& image, const wxString& path);

// The picture file at `path` for PicturesAhead, read as
// LoadFactorScaledImageSilently reads it into a bitmap (empty when it does
// not load).
HELVAR_EXPORT PicturesAhead::Reading ScaledPictureAhead(const wxString& path);

}  // namespace UI
}  // namespace Helvar
