#pragma once
// A button that shows one of three pictures by its state (normal; hover,
// selected and editing; pressed), centred in its view. In fill mode the
// picture replaces the pixels under it instead of blending over them.
#include <cstdint>

#include "helvar/UnknownImpl.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/ButtonBase.h"

namespace Helvar {
namespace UI {

class HELVAR_EXPORT ImageButton final : public UnknownImpl, public ButtonBase {
 public:
  // A button with one reference (the caller's, consumed by Destroy), its
  // view added to `parent` when given; null when no memory or no view.
  static ImageButton* CreateInstance(View* parent, const Rect& rect, const wchar_t* name, int id, MODULE* module);

  HLVRESULT QueryInterface(const UID& iid, void** out) override { return ButtonBase::QueryInterface(iid, out); }
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }
  HLVRESULT HandleEvent(Event& event) override;
  void OnDraw(Canvas& canvas, const Rect& area, std::uint8_t alpha) override;
  // The allow-select flag, whichever way.
  bool OnSelect(bool select) override;
  // Never: an image button has no editing state.
  bool OnEdit(bool edit) override;
  ~ImageButton() override;

  // Shared copies; an empty picture draws nothing. Repaints even while
  // frozen.
  void SetIcon(const Bitmap& normal, const Bitmap& hover, const Bitmap& press);
  void SetFill(bool fill) { fill_ = fill; }
  void AllowSelect(bool allow) { allowSelect_ = allow; }

 private:
  struct Picture {
    Bitmap image;
    Point offset{0, 0};
  };

  ImageButton();
  // Null for a state that shows nothing.
  const Picture* PictureOf(STATE state) const;

  bool fill_;
  bool allowSelect_;
  Picture normal_;
  Picture hover_;
  Picture press_;
};

}  // namespace UI
}  // namespace Helvar
