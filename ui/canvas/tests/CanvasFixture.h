#pragma once
// A canvas with a plain reference count (no object model behind it), and
// pixel access in top-down coordinates.
#include <gtest/gtest.h>

#include <cstdint>

#include "helvar/ui/Canvas.h"

namespace Helvar {
namespace UI {

inline std::uint32_t& PixelAt(const Bitmap& bitmap, int x, int y) {
  return bitmap.GetPixels()[std::size_t(bitmap.GetHeight() - 1 - y) * bitmap.GetWidth() + x];
}

inline void FillBitmap(const Bitmap& bitmap, std::uint32_t value) {
  std::fill_n(bitmap.GetPixels(), std::size_t(bitmap.GetWidth()) * bitmap.GetHeight(), value);
}

class PlainCanvas final : public Canvas {
 public:
  // One reference, owned by the caller.
  static Canvas* Make(const Size& size) {
    Canvas* canvas = new PlainCanvas;
    canvas->SetSize(size);
    return canvas;
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::uint32_t refs_ = 1;
};

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override { canvas = PlainCanvas::Make(Size{16, 12}); }
  void TearDown() override { canvas->Release(); }
  std::uint32_t& At(int x, int y) { return PixelAt(canvas->GetBitmap(), x, y); }

  Canvas* canvas = nullptr;
};

}  // namespace UI
}  // namespace Helvar
