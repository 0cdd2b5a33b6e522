#pragma once
// The edit tray: a strip of icon buttons beside the row being edited that
// slides in from the right while it fades in. Each button sends its command
// id up to the menu that owns the tray. UI thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "helvar/UnknownImpl.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/ButtonBase.h"
#include "helvar/ui/Bitmap.h"
#include "launcher/theme/ThemeImages.h"

namespace Helvar {
namespace UI {
class View;
}  // namespace UI
}  // namespace Helvar

namespace zaq {

// One button of a tray: its normal picture, the hover picture in every
// other state. It never becomes selected or edited.
class TrayItem final : public Helvar::UI::ButtonBase, public Helvar::UnknownImpl {
 public:
  // A button of the picture's size named `name`; `firesOnPress` sends the
  // command when pressed (a drag starts while the button is held) and
  // nothing on release. One reference, the caller's; null when its view
  // could not be made.
  static TrayItem* Make(const wchar_t* name, int id, const Helvar::UI::Bitmap& normal,
                        const Helvar::UI::Bitmap& hover, bool firesOnPress);

  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override { return ButtonBase::QueryInterface(iid, out); }
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }
  HLVRESULT HandleEvent(Helvar::Event& event) override;
  void OnDraw(Helvar::UI::Canvas& canvas, const Helvar::UI::Rect& area, std::uint8_t alpha) override;
  bool OnSelect(bool) override { return false; }
  bool OnEdit(bool) override { return false; }

 private:
  TrayItem() = default;
  ~TrayItem() override;

  Helvar::UI::Bitmap normal_;
  Helvar::UI::Bitmap hover_;
  bool firesOnPress_ = false;
};

// One button of a tray as a menu lays it out: its window name, command
// id, the theme's pictures and its tooltip (null: none).
struct TrayButtonSpec {
  const wchar_t* name;
  int id;
  Image normal, hover;
  const char* tip;
};

class TrayMenu final : public Helvar::UnknownImpl, public Helvar::UI::IAnimateListener {
 public:
  // A tray with `count` buttons of the current theme, one tray step apart;
  // Move (0x10003) fires on press. A button that cannot be made is left
  // out. One reference, the caller's; null without a theme or view.
  static TrayMenu* Build(Helvar::UI::View* parent, const TrayButtonSpec* specs, std::size_t count);
  // A hidden tray view ("Tray Menu") above the other children of `parent`.
  // One reference, the caller's; null when the view could not be made.
  static TrayMenu* Create(Helvar::UI::View* parent);

  // Answers HLV_ID_IAnimateListener, HLV_ID_IView (its view) and
  // HLV_ID_IUnknown.
  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override;
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }

  // Places `button` right of the last one, `step` further on. The caller
  // keeps its own reference.
  void AddButton(TrayItem* button, int step);
  // Shows the tray with its left edge at `point.x`, its middle at `point.y`
  // (the parent view's coordinates). False without view or animator.
  bool ShowAt(const Helvar::UI::Point& point);
  // Slides it back out; true at once when it is hidden.
  bool Dismiss();
  // The animator first; the view goes with its parent.
  void Destroy();

  void OnAnimatorStart() override {}
  void OnAnimatorStop(bool stopped) override;

  // Borrowed.
  Helvar::UI::View* GetView() const { return view_; }
  Helvar::UI::Animator* GetAnimator() const { return animator_; }
  bool IsClosing() const { return closing_; }
  // The tray's button with view id `id`, or null. Borrowed.
  TrayItem* FindButton(int id) const;

 private:
  TrayMenu() = default;
  ~TrayMenu() override;
  void Slide(float from, float to, int alphaFrom, int alphaTo);

  Helvar::UI::View* view_ = nullptr;
  Helvar::UI::Animator* animator_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int nextX_ = 0;
  bool closing_ = false;
  std::vector<TrayItem*> buttons_;  // borrowed: the view's children keep them
};

}  // namespace zaq
