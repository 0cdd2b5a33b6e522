#pragma once
// The common half of ImageCtrl and TextCtrl: a picture in an aggregated
// view that fades in and out (view alpha over 250 ms) and cross-fades from
// the previous picture to a new one (250 ms), driven by its own animator.
// Created with one reference (the caller's, consumed by Destroy). UI thread
// only.
#include <cstdint>

#include "helvar/Event.h"
#include "helvar/UnknownImpl.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

class Canvas;
class View;

class HELVAR_EXPORT FadingCtrl : public UnknownImpl, public IEventHandler, public IAnimateListener {
 public:
  // HLV_ID_IEventHandler: the event part; HLV_ID_IView: the view;
  // HLV_ID_IUnknown: the control.
  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }
  // Paints the cross-fade, then the view's own handling.
  HLVRESULT HandleEvent(Event& event) override;
  void OnAnimatorStart() override {}
  // Ends a fade-out by hiding the view.
  void OnAnimatorStop(bool stopped) override;

  // Fades in (or shows at once without `animate` or without content); a
  // running fade-out ends first.
  HLVRESULT Show(bool animate);
  // Fades out and then hides (or hides at once).
  HLVRESULT Hide(bool animate);
  // Destroys the animator, then tears the view down, consuming the
  // creator's reference; without a view releases the control.
  virtual HLVRESULT Destroy();

  // Borrowed; null when the control has no view.
  View* GetView() const { return view_; }

  FadingCtrl(const FadingCtrl&) = delete;
  FadingCtrl& operator=(const FadingCtrl&) = delete;

 protected:
  FadingCtrl();
  ~FadingCtrl() override;

  // The view (aggregated with this control) under `parent` when given, and
  // the animator. False when no view was made.
  bool Create(View* parent, const Rect& rect, const wchar_t* name, int id, MODULE* module);
  bool IsReady() const { return view_ && animator_; }
  // Whether showing and hiding fade at all.
  virtual bool HasContent() const = 0;
  // Called before a paint draws the pictures.
  virtual void OnPaint(Canvas& canvas) { (void)canvas; }

  // Ends any running animation at once (a fade-out hides the view).
  void EndAnimation();
  // The shown picture becomes the previous one.
  void Replace(const Bitmap& picture, const Point& offset);
  // With `animate` on a shown view the previous picture fades out over the
  // new one; otherwise the new one is drawn alone. Repaints.
  void StartCrossFade(bool animate);

  const Bitmap& Shown() const { return shown_; }

 private:
  void Paint(Canvas& canvas, const Rect& area, std::uint8_t alpha) const;
  void Play(Animate* step);
  void DropAnimator();

  bool hidePending_;
  std::uint8_t fade_;  // weight of the previous picture, 255 down to 0
  Point offset_;
  Point previousOffset_;
  Bitmap shown_;
  Bitmap previous_;
  IUnknown* inner_;  // the view's inner unknown, one reference
  Animator* animator_;
  View* view_;  // lives as long as inner_
};

}  // namespace UI
}  // namespace Helvar
