#pragma once
// A render object of the OpenGL engine: a textured sphere patch (or the
// untextured picking hemisphere) with its transforms. The geometry and the
// texels stay on the CPU as well, for picking and hit tests.
#include <cstdint>
#include <vector>

#include "helvar/ui/RenderEngine.h"
#include "shell/engine/gl/GlDevice.h"
#include "shell/engine/gl/GlTexture.h"
#include "shell/engine/math/SpherePatch.h"

namespace Helvar {
namespace UI {

class RenderObjectGL final : public RenderObject {
 public:
  static constexpr std::uint32_t kType = RenderEngine::OPENGL;

  // The object of a render object pointer, or null when it is null or not
  // this engine's.
  static RenderObjectGL* From(RenderObject* object) {
    return object && object->type == kType ? static_cast<RenderObjectGL*>(object) : nullptr;
  }

  // Uploads the patch's geometry; false when the device refuses a buffer
  // (`failedIndices` then tells which one).
  static RenderObjectGL* Create(GlDevice* device, std::uint32_t width, std::uint32_t height, SpherePatch patch,
                                bool* failedIndices);
  ~RenderObjectGL() override;

  bool visible = false;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t color = 0xFFFFFFFFu;
  SpherePatch patch;
  Matrix world;
  Matrix position;
  Matrix rotation;
  Matrix scale;
  float halfSpanH;
  float halfSpanV;
  // Owned; null for the picking hemisphere.
  GlTexture* texture = nullptr;
  // The texture's rows as last uploaded (row 0 first), for hit tests.
  std::vector<std::uint32_t> texels;
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;

 private:
  RenderObjectGL(GlDevice* device, std::uint32_t width, std::uint32_t height, SpherePatch patch);
  bool Upload(bool* failedIndices);

  GlDevice* device_;
};

}  // namespace UI
}  // namespace Helvar
