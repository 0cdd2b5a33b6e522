#pragma once
// Pixel probes, and the recording tooltip host and sound manager the widget
// tests put in place of the real ones.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "helvar/SoundManager.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/ToolTipHost.h"

namespace Helvar {
namespace UI {

inline std::uint32_t PixelOf(const Bitmap& bitmap, int x, int y) {
  return bitmap.GetPixels()[std::size_t(bitmap.GetHeight() - 1 - y) * bitmap.GetWidth() + x];
}

inline Bitmap Solid(int width, int height, std::uint32_t pixel) {
  Bitmap bitmap(width, height);
  std::fill_n(bitmap.GetPixels(), std::size_t(width) * height, pixel);
  return bitmap;
}

class RecordingToolTips final : public IToolTipHost {
 public:
  void SetToolTip(IViewHost& host, const wxString& text) override { shown.emplace_back(&host, text); }
  std::vector<std::pair<IViewHost*, wxString>> shown;
};

class CountingSounds final : public SoundManager {
 public:
  CountingSounds() : SoundManager(nullptr) {}
  const wxString& GetDefault(const wxString&) override { return none_; }
  std::vector<SOUND::TYPE> played;

 protected:
  bool PlayType(SOUND::TYPE type) override {
    played.push_back(type);
    return true;
  }
  void Configure(IConfig*, bool) override {}

 private:
  wxString none_;
};

}  // namespace UI
}  // namespace Helvar
