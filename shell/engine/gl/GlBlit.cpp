/*
 * Copies and composes colour buffers with one framebuffer blit per picture or eye. The public
 * functions only work out column and row spans; Blit binds both framebuffers and issues the call.
 * ComposeHalves runs the clear before the two halves, because the letterboxed blits leave bands
 * above and below that nothing else would fill. The bindings changed on the way are not put back.
 */
#include "shell/engine/gl/GlBlit.h"

#include "shell/engine/gl/GlColourWrites.h"

namespace Helvar {
namespace UI {
namespace {

struct Span {
  GLint from;
  GLint to;
};

void Blit(const GlApi& gl, GLuint from, Span sourceX, Span sourceY, GLuint to, Span destinationX, Span destinationY,
          GLenum filter) {
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  gl.BlitFramebuffer(sourceX.from, sourceY.from, sourceX.to, sourceY.to, destinationX.from, destinationY.from,
                     destinationX.to, destinationY.to, GL_COLOR_BUFFER_BIT, filter);
}

}  // namespace

void CopyFramebuffer(const GlApi& gl, GLuint from, GLuint to, std::uint32_t width, std::uint32_t height) {
  const Span x{0, static_cast<GLint>(width)}, y{0, static_cast<GLint>(height)};
  Blit(gl, from, x, y, to, x, y, GL_NEAREST);
}

void ComposeHalf(const GlApi& gl, GLuint from, GLuint to, std::uint32_t width, std::uint32_t height,
                 HalfLayout layout, GLenum croppedFilter, Half half) {
  const auto w = static_cast<GLint>(width), h = static_cast<GLint>(height);
  // Rounding down gives both halves the same width: w = 1920 gives [0, 960) and [960, 1920), w = 5
  // gives [0, 2) and [3, 5).
  const Span destinationX = half == Half::kLeft ? Span{0, w / 2} : Span{w - w / 2, w};
  // Blit rectangles count rows from the bottom; the band is symmetric, so
  // it is the same either way.
  const Span allRows{0, h};
  switch (layout) {
    case HalfLayout::kCropped:
      // For w = 1920 the source is columns [480, 1440), as wide as the half it fills, so nothing
      // is scaled. For w = 1922 it is 962 columns into 961, and the filter then matters.
      Blit(gl, from, {w / 4, w - w / 4}, allRows, to, destinationX, allRows, croppedFilter);
      break;
    case HalfLayout::kSqueezed:
      Blit(gl, from, {0, w}, allRows, to, destinationX, allRows, GL_LINEAR);
      break;
    case HalfLayout::kLetterboxed:
      // Half the width needs half the height: h = 1080 fills rows [270, 810).
      Blit(gl, from, {0, w}, allRows, to, destinationX, {h / 4, h - h / 4}, GL_LINEAR);
      break;
  }
}

void ClearForHalves(const GlDevice& device, GLuint to, std::uint32_t width, std::uint32_t height,
                    HalfLayout layout, std::uint32_t argb) {
  if (layout != HalfLayout::kLetterboxed) return;
  const GlApi& gl = device.gl();
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  gl.Viewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
  // A mask left by earlier drawing would keep the clear out of some channels.
  SetColourWrites(gl, kWriteAll);
  device.SetClearColour(argb);
  gl.Clear(GL_COLOR_BUFFER_BIT);
}

void ComposeHalves(const GlDevice& device, GLuint left, GLuint right, GLuint to, std::uint32_t width,
                   std::uint32_t height, HalfLayout layout, GLenum croppedFilter, std::uint32_t letterboxArgb) {
  ClearForHalves(device, to, width, height, layout, letterboxArgb);
  ComposeHalf(device.gl(), left, to, width, height, layout, croppedFilter, Half::kLeft);
  ComposeHalf(device.gl(), right, to, width, height, layout, croppedFilter, Half::kRight);
}

}  // namespace UI
}  // namespace Helvar
