#pragma once
// The frame the shell's small pop-ups share (the overlay and the
// notification bubble): a hidden framework window at (0, 0) whose content
// view has the pop-up as its own event handler, and an animator that the
// pop-up listens to. One reference count for the three interfaces, the
// creator's reference first. UI thread only.
#include <cstdint>

#include "helvar/Event.h"
#include "helvar/UnknownImpl.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

class View;
class Window;

class HELVAR_EXPORT PopupBase : public UnknownImpl, public IEventHandler, public IAnimateListener {
 public:
  // HLV_ID_IUnknown, HLV_ID_IEventHandler and HLV_ID_IAnimateListener.
  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }
  void OnAnimatorStart() override {}

  // Borrowed; null once destroyed.
  Window* GetWindow() const { return window_; }

  PopupBase(const PopupBase&) = delete;
  PopupBase& operator=(const PopupBase&) = delete;

 protected:
  PopupBase(Window* parent, const Size& size, const wchar_t* windowName, const wchar_t* viewName);
  // Gives up whatever the pop-up still holds.
  ~PopupBase() override;

  // Destroys the window and the animator; each is given up once.
  void DestroyWindow();
  // Hands `step` (one reference, consumed) to the animator.
  void Play(Animate* step);

  Window* window_;
  View* view_;
  Animator* animator_;
};

}  // namespace UI
}  // namespace Helvar
