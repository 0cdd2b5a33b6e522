#pragma once
// What a screen holding layered windows should show, composed by pixman as
// a compositor blends and cut as a shaped window shows, and the real screen
// compared with it.
#include <pixman.h>

#include <cstdint>

#include "XSession.h"

namespace hlv::platform::testing {

// Premultiplied colours with alpha from 0 to 255 across, a fully
// transparent band on top and an opaque one at the bottom.
Picture AlphaRamps(int width, int height);

class ReferenceScreen {
 public:
  // The whole screen of scripts/xtest in one opaque 0x00RRGGBB colour.
  explicit ReferenceScreen(std::uint32_t color);
  ~ReferenceScreen();
  ReferenceScreen(const ReferenceScreen&) = delete;
  ReferenceScreen& operator=(const ReferenceScreen&) = delete;

  // An opaque window: its pixels replace what lies below.
  void Source(const Picture& picture, int x, int y);
  // A composited window: its pixels through a constant mask of its
  // opacity, OVER what lies below.
  void Over(const Picture& picture, int x, int y, std::uint8_t opacity);
  // A shaped window (no compositor): its pixels where they reach alpha 128
  // with the opacity folded in, what lies below elsewhere.
  void Shaped(const Picture& picture, int x, int y, std::uint8_t opacity);
  std::uint32_t At(int x, int y) const;  // 0x00RRGGBB

 private:
  pixman_image_t* image_;
};

// Compares the screen in a rectangle with `expected`, each channel within
// ±1, retrying while the compositor catches up.
void ExpectScreen(int x, int y, int width, int height, const ReferenceScreen& expected);

}  // namespace hlv::platform::testing
