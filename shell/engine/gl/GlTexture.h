#pragma once
// An RGBA8 texture on a device, filled with the toolkit's premultiplied BGRA
// rows as they come (row 0 at v = 0), or drawn into through a framebuffer
// (GlRenderTexture), whose rows GL stores bottom-up. Holds its device.
#include <cstdint>

#include "shell/engine/gl/GlDevice.h"

namespace Helvar {
namespace UI {

class GlTexture {
 public:
  // Null when the size is 0 or above the device's texture limit, or the
  // texture cannot be made. `pixels` may be null (the texture starts clear).
  static GlTexture* Create(GlDevice* device, std::uint32_t width, std::uint32_t height,
                           const std::uint32_t* pixels);
  // A clear texture that a framebuffer draws into: its rows are GL's, the
  // bottom of the picture first, and the sprite flips v when it draws one.
  static GlTexture* CreateRendered(GlDevice* device, std::uint32_t width, std::uint32_t height);
  ~GlTexture();
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  // Replaces every row; false when the device refuses.
  bool Update(const std::uint32_t* pixels);

  GLuint id() const { return id_; }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  // Whether the rows were drawn by GL (bottom row first) rather than uploaded.
  bool rendered() const { return rendered_; }

 private:
  GlTexture(GlDevice* device, GLuint id, std::uint32_t width, std::uint32_t height);

  GlDevice* device_;
  GLuint id_;
  std::uint32_t width_;
  std::uint32_t height_;
  bool rendered_ = false;
};

}  // namespace UI
}  // namespace Helvar
