#pragma once

namespace hlv::platform {

// How pixels with partial alpha reach the screen.
enum class SurfaceMode {
  kComposited,  // ARGB window under a compositor; input shape from alpha != 0
  kShaped,      // ARGB window without compositor; bounding shape from alpha >= 128
  kOpaque,      // no ARGB visual: 24-bit window, bounding shape from alpha >= 128
};

}  // namespace hlv::platform
