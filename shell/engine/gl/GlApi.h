/*
 * Holds the GL functions as a table of pointers that is generated from one macro list. The list is
 * expanded once here to declare the members and once in Load to fetch them, so the two cannot
 * drift apart. Load has to succeed before anything is called through the table, and HasExtension
 * itself works through pointers that Load fetched. Clip control stands outside the list because
 * the engine can load without it.
 */
#pragma once
// The OpenGL 3.3 core entry points the engine and its sprite use, fetched
// through the context's loader (nothing links libGL).
#include <GL/glcorearb.h>

namespace hlv::platform {
// Declared only, since Load takes it by reference; users of this header need no EGL header.
class EglContext;
}

namespace Helvar {
namespace UI {

// Each entry pairs a pointer type with the function's name without its gl prefix.
// X(PFNGLGETERRORPROC, GetError) becomes a member GetError here, and in Load a lookup of
// "glGetError", so the spelling must match GL's exactly. Adding a line is enough to declare and
// fetch a function, but it also makes the function required: Load fails if the lookup gives null.
// An optional function belongs outside the list, as ClipControl does. Every line except the last
// needs its closing backslash, and a // comment inside the list would swallow the entries after
// it.
#define HLV_GL_FUNCTIONS(X)                                          \
  X(PFNGLGETSTRINGPROC, GetString)                                   \
  X(PFNGLGETSTRINGIPROC, GetStringi)                                 \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                               \
  X(PFNGLGETFLOATVPROC, GetFloatv)                                   \
  X(PFNGLGETERRORPROC, GetError)                                     \
  X(PFNGLENABLEPROC, Enable)                                         \
  X(PFNGLDISABLEPROC, Disable)                                       \
  X(PFNGLISENABLEDPROC, IsEnabled)                                   \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                   \
  X(PFNGLBLENDCOLORPROC, BlendColor)                                 \
  X(PFNGLCULLFACEPROC, CullFace)                                     \
  X(PFNGLFRONTFACEPROC, FrontFace)                                   \
  X(PFNGLBLENDEQUATIONPROC, BlendEquation)                           \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                   \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                   \
  X(PFNGLGETBOOLEANVPROC, GetBooleanv)                               \
  X(PFNGLCOLORMASKPROC, ColorMask)                                   \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                 \
  X(PFNGLCLEARDEPTHPROC, ClearDepth)                                 \
  X(PFNGLCLEARPROC, Clear)                                           \
  X(PFNGLVIEWPORTPROC, Viewport)                                     \
  X(PFNGLFINISHPROC, Finish)                                         \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                               \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                 \
  X(PFNGLGENTEXTURESPROC, GenTextures)                               \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                         \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                               \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                           \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                 \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                           \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                           \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                 \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                           \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                 \
  X(PFNGLBUFFERDATAPROC, BufferData)                                 \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                           \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                       \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                 \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                       \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)               \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)       \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                             \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                 \
  X(PFNGLCREATESHADERPROC, CreateShader)                             \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                             \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                           \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                               \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                     \
  X(PFNGLDELETESHADERPROC, DeleteShader)                             \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                           \
  X(PFNGLATTACHSHADERPROC, AttachShader)                             \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                               \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                             \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                   \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                           \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                 \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                 \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                     \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                   \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                   \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                       \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                 \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                       \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)       \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)             \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)         \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                     \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)               \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                     \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)               \
  X(PFNGLGENSAMPLERSPROC, GenSamplers)                               \
  X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                         \
  X(PFNGLBINDSAMPLERPROC, BindSampler)                               \
  X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                   \
  X(PFNGLSAMPLERPARAMETERFPROC, SamplerParameterf)                   \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                       \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample)

// Calls such as gl.BindBuffer(...) look like methods but go through these pointers, which are null
// until Load runs. Load goes on after a missing function, so when it returns false some members
// are set and others null, and the table as a whole must not be used. ClipControl can be null even
// after a successful Load, so test it before each use.
struct GlApi {
#define HLV_GL_DECLARE(type, name) type name = nullptr;
  // Expands to one member per entry, each starting as null, for example PFNGLFINISHPROC Finish =
  // nullptr.
  HLV_GL_FUNCTIONS(HLV_GL_DECLARE)
#undef HLV_GL_DECLARE
  // Offered only from GL 4.5 or with ARB_clip_control; null otherwise.
  PFNGLCLIPCONTROLPROC ClipControl = nullptr;

  // Fetches every entry point; false when one is missing. Needs the context
  // current.
  bool Load(const hlv::platform::EglContext& context);
  // Asks for the extensions one by one by index, because a core profile no longer offers them as a
  // single string. The name must match in full, including its GL_ prefix. It needs the context
  // current and GetIntegerv and GetStringi already fetched, which is why Load calls it only after
  // the whole list is complete. The list is walked again on each call, so keep the answer if it is
  // needed often.
  bool HasExtension(const char* name) const;
};

}  // namespace UI
}  // namespace Helvar
