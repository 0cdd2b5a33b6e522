#include "shell/engine/gl/GlApi.h"

#include <cstring>

#include "platform/egl/EglContext.h"

namespace Helvar {
namespace UI {

bool GlApi::Load(const hlv::platform::EglContext& context) {
  bool complete = true;
#define HLV_GL_FETCH(type, name)                                                  \
  name = reinterpret_cast<type>(context.GetProcAddress("gl" #name));               \
  complete = complete && name != nullptr;
  HLV_GL_FUNCTIONS(HLV_GL_FETCH)
#undef HLV_GL_FETCH
  if (!complete) return false;
  // The loader answers every name with a dispatch stub, so the entry point
  // alone does not say that the driver has clip control.
  GLint major = 0, minor = 0;
  GetIntegerv(GL_MAJOR_VERSION, &major);
  GetIntegerv(GL_MINOR_VERSION, &minor);
  if (major > 4 || (major == 4 && minor >= 5) || HasExtension("GL_ARB_clip_control"))
    ClipControl = reinterpret_cast<PFNGLCLIPCONTROLPROC>(context.GetProcAddress("glClipControl"));
  return true;
}

bool GlApi::HasExtension(const char* name) const {
  GLint count = 0;
  GetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension = reinterpret_cast<const char*>(GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (extension && std::strcmp(extension, name) == 0) return true;
  }
  return false;
}

}  // namespace UI
}  // namespace Helvar
