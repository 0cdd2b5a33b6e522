/*
 * Keeps a picture as bottom-up rows of premultiplied 32-bit pixels in one reference-counted block
 * that copies share. Create allocates the block, copying adds a reference and Reset drops one; the
 * last drop frees the memory. The count is atomic but the pixels have no lock, and a write through
 * one copy shows in the others. Conversion from and to wxImage flips the rows and changes between
 * straight and premultiplied colour.
 */
#include "helvar/ui/Bitmap.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "ui/bitmap/Premultiply.h"

namespace Helvar {
namespace UI {

// Header and pixels in one allocation. The pixels start on a cache line:
// glibc serves large blocks from fresh pages 16 bytes past a page boundary,
// and at that offset every other 32-byte vector load of a kernel splits two
// lines (about a quarter slower on plain blends).
struct alignas(16) Bitmap::Data {
  std::atomic<std::int32_t> refs;
  std::int32_t width;
  std::int32_t height;
  void* block;  // what calloc returned, for free

  static constexpr std::size_t kPixelAlignment = 64;

  std::uint32_t* Pixels() { return reinterpret_cast<std::uint32_t*>(this + 1); }

  static Data* Allocate(std::int32_t width, std::int32_t height) {
    // The product is not checked here: Create passes the size through Holds first.
    const std::size_t bytes =
        sizeof(Data) + kPixelAlignment + std::size_t(width) * std::size_t(height) * 4;
    // calloc: large blocks come from fresh zero pages without a memset.
    void* block = std::calloc(1, bytes);
    if (!block) return nullptr;
    static_assert(sizeof(Data) % 16 == 0 && kPixelAlignment % alignof(Data) == 0,
                  "the header must end where the aligned pixels begin");
    // Rounds up to the first 64-byte boundary that leaves room for the header. With a 32-byte
    // header and a block at offset 16, 16 + 32 + 63 = 111 rounds down to 64, so the header sits at
    // 32. The extra kPixelAlignment bytes cover this shift.
    const std::uintptr_t pixels =
        (reinterpret_cast<std::uintptr_t>(block) + sizeof(Data) + kPixelAlignment - 1) & ~(kPixelAlignment - 1);
    Data* data = new (reinterpret_cast<void*>(pixels - sizeof(Data))) Data;
    data->refs.store(1, std::memory_order_relaxed);
    data->width = width;
    data->height = height;
    data->block = block;
    return data;
  }

  // Relaxed is enough: the caller already holds a reference, so the count cannot reach zero
  // meanwhile.
  void Retain() { refs.fetch_add(1, std::memory_order_relaxed); }
  void Drop() {
    // Acquire-release makes the other owners' writes visible before the last one frees the block.
    if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      // Read before the destructor ends the header's life; free needs the address from calloc, not
      // this.
      void* allocation = block;
      this->~Data();
      std::free(allocation);
    }
  }
};

Bitmap::Bitmap(std::int32_t width, std::int32_t height) { Create(width, height); }

Bitmap::Bitmap(const wxImage& image) {
  if (!image.IsOk() || Create(image.GetWidth(), image.GetHeight()) != S_OK || !data_) return;
  const std::int32_t width = data_->width;
  const std::int32_t height = data_->height;
  const unsigned char* rgb = image.GetData();
  const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
  for (std::int32_t y = 0; y < height; ++y) {
    // wxImage stores the top row first: with height 2, image row 0 goes to pixel row 1.
    std::uint32_t* row = data_->Pixels() + std::size_t(height - 1 - y) * std::size_t(width);
    const std::size_t first = std::size_t(y) * std::size_t(width);
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t i = first + std::size_t(x);
      row[x] = PremultiplyPixel(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], alpha ? alpha[i] : 255);
    }
  }
}

Bitmap::Bitmap(const Bitmap& other) noexcept : data_(other.data_) {
  if (data_) data_->Retain();
}

Bitmap::Bitmap(Bitmap&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }

Bitmap& Bitmap::operator=(const Bitmap& other) noexcept {
  Data* shared = other.data_;  // read first: other may be *this
  // Retaining before Reset keeps self-assignment alive: a sole owner's count goes 1, 2, 1 instead
  // of reaching zero.
  if (shared) shared->Retain();
  Reset();
  data_ = shared;
  return *this;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this != &other) {
    Reset();
    data_ = other.data_;
    other.data_ = nullptr;
  }
  return *this;
}

Bitmap::~Bitmap() { Reset(); }

// A side of zero or less empties the bitmap and still returns S_OK, so success alone does not mean
// there are pixels. On failure the old pixels stay, as they are dropped only once the new block
// exists.
HLVRESULT Bitmap::Create(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) {
    Reset();
    return S_OK;
  }
  if (!Holds(width, height)) return E_OUTOFMEMORY;
  Data* data = Data::Allocate(width, height);
  if (!data) return E_OUTOFMEMORY;
  Reset();
  data_ = data;
  return S_OK;
}

void Bitmap::Reset() noexcept {
  if (data_) data_->Drop();
  data_ = nullptr;
}

std::int32_t Bitmap::GetWidth() const { return data_ ? data_->width : 0; }
std::int32_t Bitmap::GetHeight() const { return data_ ? data_->height : 0; }
std::uint32_t* Bitmap::GetPixels() const { return data_ ? data_->Pixels() : nullptr; }

wxImage Bitmap::ToImage() const {
  if (!data_) return wxImage();
  const std::int32_t width = data_->width;
  const std::int32_t height = data_->height;
  wxImage image(width, height, false);
  image.SetAlpha();
  unsigned char* rgb = image.GetData();
  unsigned char* alpha = image.GetAlpha();
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint32_t* row = data_->Pixels() + std::size_t(height - 1 - y) * std::size_t(width);
    const std::size_t first = std::size_t(y) * std::size_t(width);
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t i = first + std::size_t(x);
      // Rounding loses colour at partial alpha: 200 at alpha 128 is stored as 100 and comes back
      // as 199.
      const StraightPixel p = UnpremultiplyPixel(row[x]);
      rgb[3 * i] = p.red;
      rgb[3 * i + 1] = p.green;
      rgb[3 * i + 2] = p.blue;
      alpha[i] = p.alpha;
    }
  }
  return image;
}

wxBitmap Bitmap::ToWxBitmap() const {
  if (!data_) return wxBitmap();
  return wxBitmap(ToImage(), 32);
}

}  // namespace UI
}  // namespace Helvar
