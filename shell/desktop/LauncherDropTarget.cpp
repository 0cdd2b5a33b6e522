/*
 * Passes a drag over the launcher window on to the scene window under the pointer. DragEnter only
 * stores the data object; DragOver then picks a window on each move, and LeaveTarget closes the
 * old one before a new one is entered. DragLeave and Drop end the drag and give back the
 * references to the window and the data. Outside the 3D modes no window is picked and the effect
 * stays 0.
 */
#include "shell/desktop/LauncherDropTarget.h"

#include "helvar/DataObject.h"
#include "helvar/Resources.h"
#include "helvar/ui/RenderEngine.h"
#include "helvar/ui/Window.h"
#include "shell/desktop/Launcher.h"

namespace Helvar {
namespace UI {

LauncherDropTarget::~LauncherDropTarget() {
  if (target_) target_->Release();
  if (data_) data_->Release();
}

HLVRESULT LauncherDropTarget::QueryInterface(const UID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  // No reference is added for the caller, since the object lives and dies with the launcher.
  if (iid == HLV_ID_IUnknown || iid == HLV_ID_IDropTarget) {
    *out = static_cast<IDropTarget*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

void LauncherDropTarget::LeaveTarget() {
  if (Window* target = target_) {
    // Cleared before the calls out, so that code running inside DragLeave finds no current target;
    // the reference is released last and keeps the window alive until then.
    target_ = nullptr;
    if (entered_ && target->GetDropTarget()) target->GetDropTarget()->DragLeave();
    target->Release();
  }
  entered_ = false;
}

HLVRESULT LauncherDropTarget::DragEnter(IDataObject* data, std::uint32_t, Point, std::uint32_t* effect) {
  if (!data || !effect) return E_INVALIDARG;
  LeaveTarget();
  // The new reference is taken before the old one goes, so the same object passed twice survives.
  data->AddRef();
  if (data_) data_->Release();
  data_ = data;
  *effect = 0;
  // The windows are entered one by one as the moves reach them.
  return S_OK;
}

HLVRESULT LauncherDropTarget::DragOver(std::uint32_t keyState, Point point, std::uint32_t* effect) {
  if (!effect) return E_INVALIDARG;
  RenderEngine* engine = launcher_.IsRenderMode() ? RenderEngine::GetInstance() : nullptr;
  if (engine) {
    const Point at = launcher_.GetLayeredPosition();
    Point local{point.x - at.x, point.y - at.y};
    engine->cursorX = static_cast<float>(local.x);
    engine->cursorY = static_cast<float>(local.y);
    Window* hit = launcher_.PickWindow(*engine, local);
    if (hit && hit->GetDropTarget() && hit->IsEnabled()) {
      if (hit != target_) {
        LeaveTarget();
        hit->AddRef();
        target_ = hit;
        Point screen = local;
        hit->ClientToScreen(screen);
        // A window that refuses the drag falls through to LeaveTarget, which releases it without a
        // DragLeave. The next move over it tries DragEnter again.
        entered_ = Succeeded(hit->GetDropTarget()->DragEnter(data_, keyState, screen, effect));
        if (entered_) return hit->GetDropTarget()->DragOver(keyState, screen, effect);
      } else if (entered_) {
        Point screen = local;
        hit->ClientToScreen(screen);
        return hit->GetDropTarget()->DragOver(keyState, screen, effect);
      }
    }
  }
  LeaveTarget();
  *effect = 0;
  return S_OK;
}

HLVRESULT LauncherDropTarget::DragLeave() {
  LeaveTarget();
  if (data_) data_->Release();
  data_ = nullptr;
  return S_OK;
}

HLVRESULT LauncherDropTarget::Drop(IDataObject* data, std::uint32_t keyState, Point point, std::uint32_t* effect) {
  if (!data || !effect) return E_INVALIDARG;
  *effect = 0;
  HLVRESULT result = S_OK;
  // Only a window that accepted its DragEnter gets the drop, and it gets no DragLeave afterwards.
  // Without one the result is S_OK with effect 0.
  if (target_ && entered_ && target_->GetDropTarget()) result = target_->GetDropTarget()->Drop(data, keyState, point, effect);
  if (target_) target_->Release();
  target_ = nullptr;
  entered_ = false;
  if (data_) data_->Release();
  data_ = nullptr;
  return result;
}

}  // namespace UI
}  // namespace Helvar
