#pragma once
// Offscreen OpenGL through EGL: the devices, a 3.3 core context without a
// surface on one of them, and whether that context was lost. Every EGL entry
// point comes from the loader the caller passes (the core's run-time binding
// of libEGL, or a test's stand-in), so nothing links libEGL.
#include <memory>
#include <string>
#include <vector>

namespace hlv::platform {

// eglGetProcAddress or a stand-in for it; answers null for a missing name.
using GlProcLoader = void* (*)(const char* name);

struct GlDevice {
  // The DRM device file ("/dev/dri/card0"), else its render node, else empty
  // (a software rasteriser has neither).
  std::string drmName;
};

// Which step of making a context failed.
enum class GlContextStatus {
  kOk,
  kNoEgl,      // the loader lacks EGL or its platform extensions
  kNoDevice,   // no such device, or its display does not initialise
  kNoContext,  // the display refuses a 3.3 core context without a surface
};

enum class GlResetStatus {
  kNone,      // the context is usable
  kGuilty,    // this context caused a reset
  kInnocent,  // another context did
  kUnknown,   // a reset of unknown cause
};

class EglContext {
 public:
  // The EGL devices in the order EGL lists them; without device enumeration,
  // one entry standing for the surfaceless platform. Empty without EGL.
  static std::vector<GlDevice> ListDevices(GlProcLoader load);

  // A robust context where the driver offers one, else a plain one. The
  // context is current on the calling thread when this returns. With
  // `releaseDriver`, the display is terminated when this context ends as its
  // display's last one, and the driver goes with its threads and memory (the
  // boot animation's, which the program needs no more). Otherwise the
  // display stays initialised, as the next context on it needs it: loading
  // the driver again costs tens of milliseconds, and a leak checker can no
  // longer see what the driver's globals held once its code is unloaded.
  static std::unique_ptr<EglContext> Create(GlProcLoader load, unsigned device, GlContextStatus* status,
                                            bool releaseDriver = false);

  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  // Makes the context current on the calling thread without a surface.
  bool MakeCurrent() const;
  // GL entry points come through the same loader as EGL's.
  void* GetProcAddress(const char* name) const { return load_(name); }
  bool robust() const { return robust_; }
  // The robust context's reset status; a plain context never reports one.
  GlResetStatus ResetStatus() const;

 private:
  struct Egl;
  EglContext(GlProcLoader load, std::unique_ptr<Egl> egl, void* display, void* context, bool robust,
             bool releaseDriver);

  GlProcLoader load_;
  std::unique_ptr<Egl> egl_;
  void* display_;
  void* context_;
  bool robust_;
  bool releaseDriver_;
};

}  // namespace hlv::platform
