/*
 * Runs the life of an offscreen GL engine: it lists adapters, builds the device with its surfaces,
 * rebuilds them on a resize and hands out finished frames. Init must succeed before the rest is of
 * use, since device_, target_ and sprite_ are null until then. A size change goes from Resize to
 * Reset, which remakes the back buffer and the read-back rows and then applies the features again.
 * GetDC fills frame_, a single descriptor that points into memory the engine owns. Log texts and
 * the lost-device code keep Direct3D wording although the work goes through EGL and GL.
 */
#include "shell/engine/RenderEngineGL.h"

#include <wx/arrstr.h>

#include <new>

#include "helvar/Core.h"
#include "shell/engine/EngineLog.h"
#include "shell/engine/math/Matrix3D.h"

namespace Helvar {
namespace UI {
namespace {

using hlv::platform::GlContextStatus;
using hlv::platform::GlProcLoader;
using hlv::platform::GlResetStatus;

// TestDevice returns this when the device is lost and Reset could not bring it back.
constexpr HLVRESULT D3DERR_DEVICELOST = HLV_STATUS(0x88760868);

GlProcLoader g_loader = nullptr;

// The read-back rows are stored bottom-up, as GL reads them.
std::int32_t BottomUpStride(std::uint32_t width) { return -static_cast<std::int32_t>(width * 4); }
// The top row is the last one in memory, and the negative stride walks back from it. With width 4
// and height 3 the result is rows + 8 and the stride is -16 bytes. The height must not be 0, or
// height - 1 wraps around; MakeFrame refuses that size.
std::uint32_t* TopRow(std::uint32_t* rows, std::uint32_t width, std::uint32_t height) {
  return rows + std::size_t{width} * (height - 1);
}

// The features an engine starts with after initialisation and every reset.
RenderFeatures InitialFeatures() {
  RenderFeatures features;
  features.reserved1 = 1;
  return features;
}

}  // namespace

void RenderEngineGL::SetProcLoader(GlProcLoader load) { g_loader = load; }

GlProcLoader RenderEngineGL::ProcLoader() { return g_loader ? g_loader : &DynamicLibraryManager::GetEglProcAddress; }

std::uint32_t RenderEngineGL::EnumAdapters(wxArrayString& names) {
  names.Clear();
  const std::vector<hlv::platform::GlDevice> devices = hlv::platform::EglContext::ListDevices(ProcLoader());
  if (devices.empty()) {
    EngineLog(LOG::WARNING, L"Cannot create Direct3D 9 interface.");
    return 0;
  }
  for (unsigned n = 0; n < devices.size(); ++n) {
    // The context lives for one pass of the loop, so it is gone before the next device gets its
    // own. glGetString needs a context, and the name is copied into a wxString while that context
    // still exists.
    std::unique_ptr<hlv::platform::EglContext> context = hlv::platform::EglContext::Create(ProcLoader(), n, nullptr);
    auto getString = context ? reinterpret_cast<PFNGLGETSTRINGPROC>(context->GetProcAddress("glGetString")) : nullptr;
    const GLubyte* renderer = getString ? getString(GL_RENDERER) : nullptr;
    if (!renderer) {
      EngineLog(LOG::WARNING, L"Cannot retrieve adapter identifier.");
      continue;
    }
    names.Add(wxString::FromUTF8(reinterpret_cast<const char*>(renderer)) + wxString::FromUTF8(devices[n].drmName));
  }
  return static_cast<std::uint32_t>(names.GetCount());
}

RenderEngineGL::RenderEngineGL(wxWindow* window)
    : RenderEngine(window, OPENGL, 0),
      view_(MatrixIdentity()),
      backgroundMatrix_(MatrixIdentity()),
      monoProjection_(MatrixIdentity()),
      leftProjection_(MatrixIdentity()),
      rightProjection_(MatrixIdentity()) {}

// Surfaces, sprite and textures go before the device they were made on. The count logged is what
// Release returns, so a value above 0 means that something still holds the device.
RenderEngineGL::~RenderEngineGL() {
  ReleaseSurfaces();
  if (sprite_) sprite_->Release();
  delete cursorTexture_;
  delete backgroundTexture_;
  const std::uint32_t deviceReferences = device_ ? device_->Release() : 0;
  // EGL has no reference-counted interface object: its count is always 0.
  EngineLog(LOG::VERBOSE, L"Direct3D renderer destroyed, D3D: %u Dev: %u.", 0u, deviceReferences);
}

bool RenderEngineGL::Init(std::uint32_t width, std::uint32_t height, std::uint32_t adapter) {
  EngineLog(LOG::DEBUG, L"Initializing Direct3D 9 render engine...");
  EngineLog(LOG::VERBOSE, L"View port size = %u*%u", width, height);
  EngineLog(LOG::VERBOSE, L"Target adapter = %u", adapter);
  // The first step that fails sets the reason and stops the chain, so one block below undoes
  // whatever was built up to then.
  const wchar_t* failure = nullptr;
  GlContextStatus status = GlContextStatus::kNoEgl;
  device_ = GlDevice::Create(ProcLoader(), adapter, &status);
  if (!device_) {
    failure = status == GlContextStatus::kNoEgl      ? L"Cannot create Direct3D interface."
              : status == GlContextStatus::kNoDevice ? L"Cannot retrieve adapter capabilities."
                                                     : L"Cannot create device.";
  } else if (!MakeFrame(width, height)) {
    failure = L"Cannot create off-screen surface.";
  } else if (!MakeTarget(width, height) || CreateSprite(device_, &sprite_) != S_OK) {
    failure = L"Cannot retrieve back buffer.";
  }
  if (failure) {
    EngineLog(LOG::WARNING, failure);
    // Undoes the steps with the device last. The pointers are set to null so that the destructor
    // does not release them a second time.
    if (sprite_) sprite_->Release();
    sprite_ = nullptr;
    ReleaseSurfaces();
    if (device_) device_->Release();
    device_ = nullptr;
    EngineLog(LOG::ERROR, L"Failed to create Direct3D 9 engine.");
    return false;
  }
  ApplyViewport(width, height);
  const GlApi& gl = device_->gl();
  gl.ClearDepth(1.0);
  gl.ClearColor(0, 0, 0, 0);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EngineLog(LOG::DEBUG, L"Direct3D 9 render engine initialized.");
  adapter_ = adapter;
  features_ = InitialFeatures();
  return true;
}

// Allocates into a local vector and swaps it in only on success, so a refused size or a lack of
// memory leaves the old rows and frame_ as they were.
bool RenderEngineGL::MakeFrame(std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0) return false;
  std::vector<std::uint32_t> rows;
  try {
    rows.assign(std::size_t{width} * height, 0u);
  } catch (const std::bad_alloc&) {
    return false;
  }
  frameRows_.swap(rows);
  frame_ = RenderFrame{TopRow(frameRows_.data(), width, height), width, height, BottomUpStride(width)};
  clearFrame_ = false;
  return true;
}

// The target object is made once and then reused: Reset frees its storage, and Allocate gives it
// storage at the new size.
bool RenderEngineGL::MakeTarget(std::uint32_t width, std::uint32_t height) {
  if (!target_) target_ = new (std::nothrow) GlTarget(device_);
  return target_ && target_->Allocate(width, height);
}

void RenderEngineGL::ReleaseFeatureTargets() {
  delete multisampleTarget_;
  delete stereoTarget_;
  delete leftEyeTarget_;
  delete blurTexture_;
  multisampleTarget_ = stereoTarget_ = leftEyeTarget_ = nullptr;
  blurTexture_ = nullptr;
}

// Emptying frame_ along with the rows leaves no pointer to freed memory, and GetDC returns null
// from then on because frameRows_ is empty.
void RenderEngineGL::ReleaseSurfaces() {
  ReleaseFeatureTargets();
  delete target_;
  target_ = nullptr;
  frameRows_.clear();
  frameRows_.shrink_to_fit();
  frame_ = RenderFrame{};
}

HLVRESULT RenderEngineGL::TestDevice() {
  if (!device_) return E_FAIL;
  if (device_->ResetStatus() == GlResetStatus::kNone) return S_OK;
  EngineLog(LOG::WARNING, L"Direct3D device lost.");
  return Reset(viewportWidth_, viewportHeight_) ? S_OK : D3DERR_DEVICELOST;
}

// Frees the old targets before allocating new ones, so a failure past this point does not bring
// the old surfaces back. It needs a sprite, and therefore a successful Init.
bool RenderEngineGL::Reset(std::uint32_t width, std::uint32_t height) {
  EngineLog(LOG::DEBUG, L"Reseting Direct3D device...");
  ReleaseFeatureTargets();
  if (target_) target_->Free();
  if (sprite_) sprite_->OnLostDevice();
  // A robust context that saw a reset stays lost: only a new engine (the
  // owner's answer to a failed device test) gets a working one.
  if (device_->ResetStatus() != GlResetStatus::kNone) {
    EngineLog(LOG::WARNING, L"Direct3D device lost.");
    EngineLog(LOG::ERROR, L"Failed to reset Direct3D device.");
    return false;
  }
  const bool restored = MakeTarget(width, height);
  // Called even when the target could not be restored, to pair with OnLostDevice above.
  sprite_->OnResetDevice();
  const wchar_t* failure = !restored                    ? L"Cannot restore surfaces."
                           : !MakeFrame(width, height) ? L"Cannot create off-screen surface."
                                                        : nullptr;
  if (failure) {
    EngineLog(LOG::WARNING, failure);
    EngineLog(LOG::ERROR, L"Failed to reset Direct3D device.");
    return false;
  }
  ApplyViewport(width, height);
  // The feature targets were deleted above, so features_ must not go on claiming them. It drops to
  // the starting values, and SetFeatures then applies the remembered ones anew. The copy is needed
  // because features_ is overwritten in between.
  const RenderFeatures remembered = features_;
  features_ = InitialFeatures();
  SetFeatures(remembered);
  EngineLog(LOG::DEBUG, L"Direct3D device reset.");
  return true;
}

bool RenderEngineGL::Resize(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height) {
  // The origin is stored before the size check, so a pure move, say from (0, 0) to (100, 50) at
  // 800*600, takes effect without a device reset.
  viewportX_ = x;
  viewportY_ = y;
  if (width == viewportWidth_ && height == viewportHeight_) return true;
  EngineLog(LOG::DEBUG, L"Resizing view port...");
  EngineLog(LOG::VERBOSE, L"Current size = %u*%u", viewportWidth_, viewportHeight_);
  EngineLog(LOG::VERBOSE, L"Target size = %u*%u", width, height);
  if (!Reset(width, height)) {
    EngineLog(LOG::WARNING, L"Cannot reset device.");
    EngineLog(LOG::ERROR, L"Failed to resize view port.");
    return false;
  }
  if (backgroundTexture_) FitBackground();
  return true;
}

// Without readBack the caller gets the frame as the last call left it, with no GL work. The result
// is borrowed and is overwritten by the next read-back.
const RenderFrame* RenderEngineGL::GetDC(bool readBack) {
  if (frameRows_.empty()) return nullptr;
  if (!readBack) return &frame_;
  if (clearFrame_) {
    // A stride of 0 makes each row of the frame resolve to this single row, so an 800*600 frame
    // needs 800 pixels here instead of 480000.
    clearRow_.assign(frame_.width, clearColour_);
    frame_.pixels = clearRow_.data();
    frame_.stride = 0;
    return &frame_;
  }
  std::uint32_t* top = TopRow(frameRows_.data(), frame_.width, frame_.height);
  // Rebuilt in full because an earlier clear-colour frame may have left pixels on clearRow_ and
  // the stride at 0.
  frame_ = RenderFrame{top, frame_.width, frame_.height, BottomUpStride(frame_.width)};
  if (!(target_ && target_->ReadBack(top, frame_.stride)))
    EngineLog(LOG::DEBUG, L"Cannot retrieve render target data.");
  return &frame_;
}

// Frees nothing; it only checks that the pointer is the engine's own frame and that the frame
// still has pixels.
bool RenderEngineGL::ReleaseDC(const RenderFrame* frame) { return frame && frame == &frame_ && frame_.pixels; }

void RenderEngineGL::Invalidate() {
  ++invalidations_;
  InvalidateWindow();
}

}  // namespace UI
}  // namespace Helvar
