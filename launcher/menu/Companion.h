#pragma once
// What the launcher menu's companion windows (the indicator and the
// information panel) share: a hidden framework window under the menu's
// window with a content view this object paints, and an animator that
// reports to it. Reference counted; the owner calls Destroy (window and
// animator) before its last Release. UI thread only.
#include <cstdint>

#include "helvar/Event.h"
#include "helvar/UnknownImpl.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {
class View;
class Window;
}  // namespace UI
}  // namespace Helvar

namespace zaq {

class Companion : public Helvar::UnknownImpl, public Helvar::IEventHandler, public Helvar::UI::IAnimateListener {
 public:
  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override;
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }
  void OnAnimatorStart() override {}

  // Tears down the window (and the views in it) and the animator.
  virtual void Destroy();

  // Borrowed; null once destroyed.
  Helvar::UI::Window* GetWindow() const { return window_; }
  Helvar::UI::Animator* GetAnimator() const { return animator_; }

 protected:
  Companion(Helvar::UI::Window* parent, const Helvar::UI::Size& size, const wchar_t* windowName,
            const wchar_t* viewName, int orderZ);
  ~Companion() override;

  // Starts over: the running steps jump to their ends and are dropped.
  void EndSteps();
  // Adds the window's fade from `from` to `to` alpha, linear.
  void Fade(std::uint32_t durationMs, int from, int to);
  // The view's own handling after this object's painting.
  HLVRESULT PassOn(Helvar::Event& event);

  Helvar::UI::Window* window_ = nullptr;
  Helvar::UI::View* view_ = nullptr;
  Helvar::UI::Animator* animator_ = nullptr;
};

}  // namespace zaq
