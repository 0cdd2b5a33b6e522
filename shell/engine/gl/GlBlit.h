#pragma once
// Copies between framebuffers (GlTarget, GlRenderTexture or any other):
// whole pictures, multisample resolves, and stereo's two eyes composed side
// by side. Rows keep their orientation (GL's, bottom-up, in every target).
// Each call leaves `from` bound for reading and `to` for drawing; callers
// bind what they draw into next.
#include <cstdint>

#include "shell/engine/gl/GlDevice.h"

namespace Helvar {
namespace UI {

// The whole w x h picture of `from` into `to` of the same size, without
// filtering. A multisampled `from` is resolved on the way.
void CopyFramebuffer(const GlApi& gl, GLuint from, GLuint to, std::uint32_t width, std::uint32_t height);

// How each eye of a w x h picture fills its half of the composed picture:
// the left eye columns [0, w/2), the right one [w - w/2, w).
enum class HalfLayout {
  // The middle half of the eye (columns w/4 to w - w/4, every row).
  kCropped,
  // The whole eye squeezed to half its width, linear filtering.
  kSqueezed,
  // The whole eye squeezed into rows h/4 to h - h/4 of its half (the aspect
  // kept), linear filtering, on a picture cleared first.
  kLetterboxed,
};

enum class Half { kLeft, kRight };

// One eye (`from`, w x h, single-sampled: GL stretches only between
// single-sampled buffers) into its half of `to` (w x h). `croppedFilter`
// (GL_NEAREST or GL_LINEAR) filters the cropped layout; the others are
// always linear.
void ComposeHalf(const GlApi& gl, GLuint from, GLuint to, std::uint32_t width, std::uint32_t height,
                 HalfLayout layout, GLenum croppedFilter, Half half);

// The letterboxed layout's clear of `to` to `argb` (every channel written
// afterwards); nothing for the other layouts. Precedes the halves.
void ClearForHalves(const GlDevice& device, GLuint to, std::uint32_t width, std::uint32_t height,
                    HalfLayout layout, std::uint32_t argb);

// Both eyes: ClearForHalves, then the left and the right ComposeHalf.
void ComposeHalves(const GlDevice& device, GLuint left, GLuint right, GLuint to, std::uint32_t width,
                   std::uint32_t height, HalfLayout layout, GLenum croppedFilter, std::uint32_t letterboxArgb);

}  // namespace UI
}  // namespace Helvar
