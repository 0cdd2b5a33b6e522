// Draw (blend) and Fill (replace) of rectangles, bitmaps and raw pixels:
// every call is clipped once, as a rectangle, then handed to one kernel.
#include <cstring>
#include <optional>

#include "helvar/ui/Canvas.h"
#include "ui/canvas/DrawArea.h"
#include "ui/canvas/UiThread.h"
#include "ui/kernels/Kernels.h"

namespace Helvar {
namespace UI {
namespace {

// Source or mask pixels that live in the canvas' own memory are read from a
// copy, so that no kernel reads a pixel it has already written.
class SafePlane {
 public:
  SafePlane(const Plane& plane, const Plane& canvas) : plane_(plane) {
    if (!plane.pixels) return;
    const std::uint32_t* begin = canvas.pixels;
    const std::uint32_t* end = begin + std::size_t(canvas.width) * std::size_t(canvas.height);
    const std::size_t count = std::size_t(plane.width) * std::size_t(plane.height);
    if (plane.pixels < end && plane.pixels + count > begin && copy_.Create(plane.width, plane.height) == S_OK &&
        copy_.IsOk()) {
      std::memcpy(copy_.GetPixels(), plane.pixels, count * 4);
      plane_.pixels = copy_.GetPixels();
    }
  }
  const Plane& Get() const { return plane_; }

 private:
  Plane plane_;
  Bitmap copy_;
};

// Everything one call needs after its checks: the canvas pixels, the clipped
// area and, while a mask is in force, the mask.
class DrawCall {
 public:
  // The area is clipped to the bitmap and to `clip` when that is in force.
  DrawCall(const Bitmap& canvas, const Rect& clip, const Box& wanted)
      : canvas_{canvas.GetPixels(), canvas.GetWidth(), canvas.GetHeight(), false},
        area_(wanted.Meet(Box::Sized(0, 0, canvas_.width, canvas_.height))) {
    if (clip.width >= 1 && clip.height >= 1) area_ = area_.Meet(Box::Of(clip));
  }

  // Limits the area to a drawable mask whose top-left corner is at `at`;
  // true when the mask is in force.
  bool UseMask(const Bitmap& mask, const Point& at) {
    if (!mask.IsOk()) return false;
    mask_.emplace(Plane{mask.GetPixels(), mask.GetWidth(), mask.GetHeight(), false}, canvas_);
    maskAt_ = at;
    area_ = area_.Meet(Box::Sized(at.x, at.y, mask.GetWidth(), mask.GetHeight()));
    return true;
  }

  bool IsEmpty() const { return area_.IsEmpty(); }
  const Plane& Target() const { return canvas_; }

  // A job over the area, with the source rows when a source is given (its
  // top-left corner at origin) and the mask rows while a mask is in force.
  BlendJob Job(const SafePlane* source = nullptr, std::int64_t originX = 0, std::int64_t originY = 0) const {
    BlendJob job{nullptr, canvas_.width, area_.Width(), area_.Height()};
    std::ptrdiff_t stride = 0;
    job.dst = const_cast<std::uint32_t*>(FirstPixel(canvas_, 0, 0, area_, stride));
    if (source) job.src = FirstPixel(source->Get(), originX, originY, area_, job.srcStride);
    if (mask_) job.mask = FirstPixel(mask_->Get(), maskAt_.x, maskAt_.y, area_, job.maskStride);
    return job;
  }

 private:
  Plane canvas_;
  Box area_;
  std::optional<SafePlane> mask_;
  Point maskAt_{0, 0};
};

std::uint32_t Splat(std::uint8_t value) { return 0x01010101u * value; }

}  // namespace

HLVRESULT Canvas::Draw(const Rect& rect, std::uint8_t alpha) {
  HLV_ASSERT_UI_THREAD();
  if (!bitmap_.IsOk()) return E_FAIL;
  const std::uint32_t color = PremultiplyColor(background_.argb, alpha);
  if ((color >> 24) == 0) return S_OK;
  DrawCall call(bitmap_, clip_, Box::Of(rect, offset_.x, offset_.y));
  const bool masked = call.UseMask(mask_, maskOffset_);
  if (call.IsEmpty()) return S_OK;
  BlendJob job = call.Job();
  job.color = color;
  (masked ? ActiveKernels().blendColorMasked : ActiveKernels().blendColor)(job);
  return S_OK;
}

HLVRESULT Canvas::Fill(const Rect& rect, std::uint8_t alpha) {
  HLV_ASSERT_UI_THREAD();
  if (!bitmap_.IsOk()) return E_FAIL;
  const std::uint32_t color = PremultiplyColor(background_.argb, alpha);
  DrawCall call(bitmap_, clip_, Box::Of(rect, offset_.x, offset_.y));
  // Transparent fills clear the whole area, mask or not.
  const bool masked = (color >> 24) != 0 && call.UseMask(mask_, maskOffset_);
  if (call.IsEmpty()) return S_OK;
  BlendJob job = call.Job();
  job.color = color;
  if ((color >> 24) == 0) {
    ActiveKernels().fillZero(job);
  } else if (masked) {
    // The mask pixels are the pixels read and scaled by the colour.
    job.src = job.mask;
    job.srcStride = job.maskStride;
    ActiveKernels().modulateBitmap(job);
  } else {
    ActiveKernels().fillSolid(job);
  }
  return S_OK;
}

// The shared road of Draw and Fill with a source: the source's origin goes
// to pos + offset, and `rect` selects a part of it in its own coordinates.
HLVRESULT Canvas::DrawPixels(const std::uint32_t* pixels, const Size& size, bool topDown, const Point& pos,
                             const Rect& rect, std::uint8_t alpha, bool blend) {
  HLV_ASSERT_UI_THREAD();
  if (!bitmap_.IsOk()) return E_FAIL;
  if (!pixels || size.width < 1 || size.height < 1) return E_FAIL;
  const std::int64_t ox = std::int64_t{pos.x} + offset_.x;
  const std::int64_t oy = std::int64_t{pos.y} + offset_.y;
  DrawCall call(bitmap_, clip_, Box::Of(rect, ox, oy).Meet(Box::Sized(ox, oy, size.width, size.height)));
  if (!blend && alpha == 0) {
    // Nothing of the source survives: the area becomes transparent.
    if (!call.IsEmpty()) ActiveKernels().fillZero(call.Job());
    return S_OK;
  }
  const bool masked = call.UseMask(mask_, maskOffset_);
  if (call.IsEmpty()) return S_OK;
  const SafePlane source(Plane{pixels, size.width, size.height, topDown}, call.Target());
  BlendJob job = call.Job(&source, ox, oy);
  job.alpha = alpha;
  const KernelSet& kernels = ActiveKernels();
  if (blend) {
    if (alpha == 255)
      (masked ? kernels.blendBitmapMasked : kernels.blendBitmap)(job);
    else
      (masked ? kernels.blendBitmapMaskedAlpha : kernels.blendBitmapAlpha)(job);
  } else if (alpha == 255) {
    (masked ? kernels.copyBitmapMasked : kernels.copyBitmap)(job);
  } else if (masked) {
    kernels.copyBitmapMaskedAlpha(job);
  } else {
    // All four channels scale alike, as in the masked form.
    job.color = Splat(alpha);
    kernels.modulateBitmap(job);
  }
  return S_OK;
}

HLVRESULT Canvas::Draw(const RawBitmap& raw, const Point& pos, const Rect& rect, std::uint8_t alpha) {
  return DrawPixels(raw.bits, raw.size, true, pos, rect, alpha, true);
}

HLVRESULT Canvas::Draw(const Bitmap& bitmap, const Point& pos, const Rect& rect, std::uint8_t alpha) {
  return DrawPixels(bitmap.GetPixels(), bitmap.GetSize(), false, pos, rect, alpha, true);
}

HLVRESULT Canvas::Fill(const RawBitmap& raw, const Point& pos, const Rect& rect, std::uint8_t alpha) {
  return DrawPixels(raw.bits, raw.size, true, pos, rect, alpha, false);
}

HLVRESULT Canvas::Fill(const Bitmap& bitmap, const Point& pos, const Rect& rect, std::uint8_t alpha) {
  return DrawPixels(bitmap.GetPixels(), bitmap.GetSize(), false, pos, rect, alpha, false);
}

HLVRESULT Canvas::Clear() {
  HLV_ASSERT_UI_THREAD();
  if (!bitmap_.IsOk()) return E_FAIL;
  BlendJob job{bitmap_.GetPixels(), bitmap_.GetWidth(), bitmap_.GetWidth(), bitmap_.GetHeight()};
  // 255 leaves the colour's own alpha as the effective alpha.
  job.color = PremultiplyColor(background_.argb, 255);
  ActiveKernels().fillSolid(job);
  return S_OK;
}

}  // namespace UI
}  // namespace Helvar
