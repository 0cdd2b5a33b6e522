/*
 * Builds and frees the GL side of a render object: a vertex array with its vertex and index
 * buffers, filled from a patch the object keeps. Create constructs first and uploads second,
 * because the constructor makes no GL calls and Upload can fail. The destructor therefore has to
 * cope with a half-finished upload too.
 */
#include "shell/engine/RenderObjectGL.h"

#include <new>

#include "shell/engine/math/Matrix3D.h"

namespace Helvar {
namespace UI {

RenderObjectGL* RenderObjectGL::Create(GlDevice* device, std::uint32_t width, std::uint32_t height,
                                       SpherePatch patch, bool* failedIndices) {
  auto* object = new (std::nothrow) RenderObjectGL(device, width, height, std::move(patch));
  if (object && !object->Upload(failedIndices)) {
    // The destructor frees the names Upload got so far; GL ignores those still 0.
    delete object;
    return nullptr;
  }
  return object;
}

// The half spans read the member patch, not geometry, which has been moved from by then; this
// relies on patch being declared before them.
RenderObjectGL::RenderObjectGL(GlDevice* device, std::uint32_t objectWidth, std::uint32_t objectHeight,
                               SpherePatch geometry)
    : RenderObject(kType),
      width(objectWidth),
      height(objectHeight),
      patch(std::move(geometry)),
      world(MatrixIdentity()),
      position(MatrixIdentity()),
      rotation(MatrixIdentity()),
      scale(MatrixIdentity()),
      halfSpanH(patch.horizontalSpan / 2),
      halfSpanV(patch.verticalSpan / 2),
      device_(device) {
  device_->AddRef();
}

RenderObjectGL::~RenderObjectGL() {
  delete texture;
  if (device_->MakeCurrent()) {
    const GlApi& gl = device_->gl();
    gl.DeleteVertexArrays(1, &vertexArray);
    gl.DeleteBuffers(1, &vertexBuffer);
    gl.DeleteBuffers(1, &indexBuffer);
  }
  // Released last, because the GL calls above still go through the device.
  device_->Release();
}

bool RenderObjectGL::Upload(bool* failedIndices) {
  *failedIndices = false;
  if (!device_->MakeCurrent()) return false;
  const GlApi& gl = device_->gl();
  // Drops an error flag left by earlier calls, which the check below would otherwise take for a
  // failure of this upload.
  gl.GetError();
  gl.GenVertexArrays(1, &vertexArray);
  gl.BindVertexArray(vertexArray);
  gl.GenBuffers(1, &vertexBuffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(patch.vertices.size() * sizeof(PatchVertex)),
                patch.vertices.data(), GL_STATIC_DRAW);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PatchVertex), nullptr);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(PatchVertex),
                         reinterpret_cast<const void*>(offsetof(PatchVertex, u)));
  gl.EnableVertexAttribArray(0);
  gl.EnableVertexAttribArray(1);
  if (!vertexArray || !vertexBuffer || gl.GetError() != GL_NO_ERROR) {
    gl.BindVertexArray(0);
    return false;
  }
  gl.GenBuffers(1, &indexBuffer);
  // The vertex array records this binding, so it must still be bound here.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(patch.indices.size() * sizeof(std::uint16_t)),
                patch.indices.data(), GL_STATIC_DRAW);
  gl.BindVertexArray(0);
  if (!indexBuffer || gl.GetError() != GL_NO_ERROR) {
    *failedIndices = true;
    return false;
  }
  return true;
}

}  // namespace UI
}  // namespace Helvar
