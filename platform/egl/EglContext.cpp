#include "platform/egl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <map>
#include <mutex>

namespace hlv::platform {

namespace {

// The contexts alive on each initialised display. A display is terminated
// when its last context goes and that context asked to release the driver,
// which lets the driver go with its threads and memory (the boot
// animation's, once it has played); while any context lives, terminating
// would pull the display from under it. Making a context
// and its display's end hold the lock, so a display is never terminated
// between another thread's initialising it and its context being made.
std::mutex displaysMutex;

// Once the driver's code is unloaded, a leak checker no longer sees what its
// globals held and counts all of it as lost at the exit: a sanitized build
// keeps every display initialised.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kDriverMayGo = false;
#else
constexpr bool kDriverMayGo = true;
#endif
// Never destroyed: a context may end during the process's exit.
std::map<EGLDisplay, unsigned>& LiveContexts() {
  static auto* contexts = new std::map<EGLDisplay, unsigned>;
  return *contexts;
}

}  // namespace

// The EGL entry points a context needs, fetched once per context.
struct EglContext::Egl {
  PFNEGLQUERYSTRINGPROC queryString = nullptr;
  PFNEGLQUERYDEVICESEXTPROC queryDevices = nullptr;
  PFNEGLQUERYDEVICESTRINGEXTPROC queryDeviceString = nullptr;
  PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = nullptr;
  PFNEGLINITIALIZEPROC initialize = nullptr;
  PFNEGLTERMINATEPROC terminate = nullptr;
  PFNEGLBINDAPIPROC bindApi = nullptr;
  PFNEGLCREATECONTEXTPROC createContext = nullptr;
  PFNEGLDESTROYCONTEXTPROC destroyContext = nullptr;
  PFNEGLMAKECURRENTPROC makeCurrent = nullptr;
  PFNEGLGETCURRENTCONTEXTPROC getCurrentContext = nullptr;

  bool Load(GlProcLoader load) {
    if (!load) return false;
    Fetch(load, queryString, "eglQueryString");
    Fetch(load, queryDevices, "eglQueryDevicesEXT");
    Fetch(load, queryDeviceString, "eglQueryDeviceStringEXT");
    Fetch(load, getPlatformDisplay, "eglGetPlatformDisplayEXT");
    Fetch(load, initialize, "eglInitialize");
    Fetch(load, terminate, "eglTerminate");
    Fetch(load, bindApi, "eglBindAPI");
    Fetch(load, createContext, "eglCreateContext");
    Fetch(load, destroyContext, "eglDestroyContext");
    Fetch(load, makeCurrent, "eglMakeCurrent");
    Fetch(load, getCurrentContext, "eglGetCurrentContext");
    return queryString && getPlatformDisplay && initialize && bindApi && createContext && destroyContext &&
           makeCurrent && getCurrentContext;
  }

  bool HasClientExtension(const char* name) const { return HasWord(queryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), name); }

  // The devices' handles; empty when EGL cannot enumerate them.
  std::vector<EGLDeviceEXT> Devices() const {
    EGLint count = 0;
    if (!queryDevices || !queryDeviceString || !HasClientExtension("EGL_EXT_platform_device") ||
        !queryDevices(0, nullptr, &count) || count <= 0)
      return {};
    std::vector<EGLDeviceEXT> devices(static_cast<std::size_t>(count));
    if (!queryDevices(count, devices.data(), &count)) return {};
    devices.resize(static_cast<std::size_t>(count));
    return devices;
  }

  static bool HasWord(const char* list, const char* word) {
    if (!list) return false;
    const std::size_t length = std::strlen(word);
    for (const char* at = std::strstr(list, word); at; at = std::strstr(at + 1, word))
      if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
  }

 private:
  template <class Function>
  static void Fetch(GlProcLoader load, Function& slot, const char* name) {
    slot = reinterpret_cast<Function>(load(name));
  }
};


std::vector<GlDevice> EglContext::ListDevices(GlProcLoader load) {
  Egl egl;
  if (!egl.Load(load)) return {};
  const std::vector<EGLDeviceEXT> handles = egl.Devices();
  if (handles.empty()) {
    if (!egl.HasClientExtension("EGL_MESA_platform_surfaceless")) return {};
    return {GlDevice{}};
  }
  std::vector<GlDevice> devices;
  for (EGLDeviceEXT handle : handles) {
    GlDevice device;
    const char* extensions = egl.queryDeviceString(handle, EGL_EXTENSIONS);
    const char* file = nullptr;
    if (Egl::HasWord(extensions, "EGL_EXT_device_drm")) file = egl.queryDeviceString(handle, EGL_DRM_DEVICE_FILE_EXT);
    if (!file && Egl::HasWord(extensions, "EGL_EXT_device_drm_render_node"))
      file = egl.queryDeviceString(handle, EGL_DRM_RENDER_NODE_FILE_EXT);
    if (file) device.drmName = file;
    devices.push_back(std::move(device));
  }
  return devices;
}

std::unique_ptr<EglContext> EglContext::Create(GlProcLoader load, unsigned device, GlContextStatus* status,
                                              bool releaseDriver) {
  auto report = [status](GlContextStatus value) {
    if (status) *status = value;
    return nullptr;
  };
  auto egl = std::make_unique<Egl>();
  if (!egl->Load(load)) return report(GlContextStatus::kNoEgl);

  EGLDisplay display = EGL_NO_DISPLAY;
  const std::vector<EGLDeviceEXT> devices = egl->Devices();
  if (!devices.empty()) {
    if (device >= devices.size()) return report(GlContextStatus::kNoDevice);
    display = egl->getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[device], nullptr);
  } else {
    if (!egl->HasClientExtension("EGL_MESA_platform_surfaceless")) return report(GlContextStatus::kNoEgl);
    if (device != 0) return report(GlContextStatus::kNoDevice);
    display = egl->getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  }
  std::lock_guard<std::mutex> lock(displaysMutex);
  EGLint major = 0;
  EGLint minor = 0;
  if (display == EGL_NO_DISPLAY || !egl->initialize(display, &major, &minor)) return report(GlContextStatus::kNoDevice);
  // A display left without a context is not kept initialised.
  auto refuse = [&] {
    if (kDriverMayGo && releaseDriver && egl->terminate && LiveContexts().count(display) == 0)
      egl->terminate(display);
    return report(GlContextStatus::kNoContext);
  };

  // EGL 1.5 names the context attributes itself; 1.4 (softpipe's) needs
  // the extension that gave them the same values.
  const char* extensions = egl->queryString(display, EGL_EXTENSIONS);
  const bool egl15 = major > 1 || (major == 1 && minor >= 5);
  if ((!egl15 && !Egl::HasWord(extensions, "EGL_KHR_create_context")) ||
      !Egl::HasWord(extensions, "EGL_KHR_surfaceless_context") ||
      !Egl::HasWord(extensions, "EGL_KHR_no_config_context") || !egl->bindApi(EGL_OPENGL_API))
    return refuse();

  const EGLint robustAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3,
                                     EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_CONTEXT_OPENGL_ROBUST_ACCESS, EGL_TRUE,
                                     EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY, EGL_LOSE_CONTEXT_ON_RESET,
                                     EGL_NONE};
  const EGLint plainAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3,
                                    EGL_CONTEXT_MINOR_VERSION, 3,
                                    EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                    EGL_NONE};
  // Software rasterisers other than llvmpipe offer no robust contexts.
  bool robust = egl15 && Egl::HasWord(extensions, "EGL_EXT_create_context_robustness");
  EGLContext context = EGL_NO_CONTEXT;
  if (robust) context = egl->createContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, robustAttributes);
  if (context == EGL_NO_CONTEXT) {
    robust = false;
    context = egl->createContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, plainAttributes);
  }
  if (context == EGL_NO_CONTEXT) return refuse();
  if (!egl->makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    egl->destroyContext(display, context);
    return refuse();
  }
  ++LiveContexts()[display];
  if (status) *status = GlContextStatus::kOk;
  return std::unique_ptr<EglContext>(new EglContext(load, std::move(egl), display, context, robust, releaseDriver));
}

EglContext::EglContext(GlProcLoader load, std::unique_ptr<Egl> egl, void* display, void* context, bool robust,
                       bool releaseDriver)
    : load_(load),
      egl_(std::move(egl)),
      display_(display),
      context_(context),
      robust_(robust),
      releaseDriver_(releaseDriver) {}

EglContext::~EglContext() {
  if (egl_->getCurrentContext() == context_)
    egl_->makeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  std::lock_guard<std::mutex> lock(displaysMutex);
  egl_->destroyContext(display_, context_);
  auto live = LiveContexts().find(display_);
  if (live != LiveContexts().end() && --live->second == 0) {
    LiveContexts().erase(live);
    if (kDriverMayGo && releaseDriver_ && egl_->terminate) egl_->terminate(display_);
  }
}

bool EglContext::MakeCurrent() const {
  if (egl_->getCurrentContext() == context_) return true;
  return egl_->makeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

GlResetStatus EglContext::ResetStatus() const {
  if (!robust_) return GlResetStatus::kNone;
  using GetStatus = unsigned (*)();
  auto getStatus = reinterpret_cast<GetStatus>(load_("glGetGraphicsResetStatus"));
  if (!getStatus) getStatus = reinterpret_cast<GetStatus>(load_("glGetGraphicsResetStatusARB"));
  if (!getStatus) return GlResetStatus::kNone;
  switch (getStatus()) {
    case 0x8253:  // GL_GUILTY_CONTEXT_RESET
      return GlResetStatus::kGuilty;
    case 0x8254:  // GL_INNOCENT_CONTEXT_RESET
      return GlResetStatus::kInnocent;
    case 0x8255:  // GL_UNKNOWN_CONTEXT_RESET
      return GlResetStatus::kUnknown;
    default:
      return GlResetStatus::kNone;
  }
}

}  // namespace hlv::platform
