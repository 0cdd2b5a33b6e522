#pragma once
// The toolkit's two bitmap forms. Pixels are 0xAARRGGBB little-endian
// uint32_t values (bytes blue, green, red, alpha) with premultiplied alpha.
#include <cstdint>

#include "helvar/Result.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Geometry.h"

class wxBitmap;
class wxImage;

namespace Helvar {
namespace UI {

// A shared pixel buffer: copies share the same pixels, the last reference
// frees them. Rows are stored bottom-up: pixel (x, y) is element
// (height - 1 - y) * width + x. New pixels are zero (transparent).
//
// The reference count is atomic, so a Bitmap may be copied, handed over and
// dropped on any thread; writing the shared pixels while another thread
// reads them is the callers' affair.
class HELVAR_EXPORT Bitmap {
 public:
  // Caps that keep every index computation far from overflow.
  static constexpr std::int32_t kMaxSide = 16384;
  static constexpr std::int64_t kMaxBytes = std::int64_t{1} << 28;  // 256 MiB
  // Whether a bitmap of this size stays within the caps.
  static constexpr bool Holds(std::int32_t width, std::int32_t height) {
    return width <= kMaxSide && height <= kMaxSide && std::int64_t{width} * std::int64_t{height} * 4 <= kMaxBytes;
  }

  Bitmap() noexcept = default;
  // Zeroed pixels of the given size; empty when a side is 0 or negative or
  // the size is refused (see Create).
  Bitmap(std::int32_t width, std::int32_t height);
  // Premultiplies and flips the image; an image without alpha is opaque.
  // An invalid image gives an empty bitmap.
  explicit Bitmap(const wxImage& image);

  Bitmap(const Bitmap& other) noexcept;
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(const Bitmap& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap();

  // Replaces this bitmap's reference with new zeroed pixels. A side of 0 or
  // less gives an empty bitmap and S_OK; a side over kMaxSide, more than
  // kMaxBytes, or a failed allocation gives E_OUTOFMEMORY and leaves this
  // bitmap as it was.
  HLVRESULT Create(std::int32_t width, std::int32_t height);
  void Reset() noexcept;

  bool IsOk() const { return data_ != nullptr; }
  std::int32_t GetWidth() const;
  std::int32_t GetHeight() const;
  Size GetSize() const { return Size{GetWidth(), GetHeight()}; }
  // The first pixel of the bottom row; null for an empty bitmap. Owned by
  // the bitmap's shared data, valid while any copy holds it.
  std::uint32_t* GetPixels() const;
  // Whether both refer to the same pixels.
  bool SharesWith(const Bitmap& other) const { return data_ == other.data_; }

  // Straight-alpha copy (rounded un-premultiplication, top-down).
  wxImage ToImage() const;
  // For wx controls; UI thread only, as every wxBitmap.
  wxBitmap ToWxBitmap() const;

 private:
  struct Data;
  Data* data_ = nullptr;
};

// Caller-owned pixels handed to a canvas for the duration of one call. Rows
// are top-down: pixel (x, y) is bits[y * size.width + x].
struct RawBitmap {
  std::uint32_t* bits;
  Size size;
};

}  // namespace UI
}  // namespace Helvar
