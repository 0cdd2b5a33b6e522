#pragma once

namespace hlv::platform {

// How pixels with partial alpha reach the screen.
enum class SurfaceMode {
  kComposited,  // ARGB window under a compositor; input shape from alpha != 0
  kShaped,      // no compositor: bounding shape from alpha >= 128
  kOpaque,      // a window without ARGB visual (a compositor cannot blend it): bounding shape from alpha >= 128
};

}  // namespace hlv::platform
