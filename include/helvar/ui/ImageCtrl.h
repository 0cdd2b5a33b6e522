#pragma once
// An image view ("Image View") that fades in and out and cross-fades to a
// new image; the image is centred in the view.
#include "helvar/helvar_export.h"
#include "helvar/ui/FadingCtrl.h"

namespace Helvar {
namespace UI {

class HELVAR_EXPORT ImageCtrl final : public FadingCtrl {
 public:
  // One reference (the caller's, consumed by Destroy); the view is added
  // to `parent` when given. Null when no memory or no view.
  static ImageCtrl* CreateInstance(View* parent, const Rect& rect, const Bitmap& image, int id, MODULE* module);

  // A shared copy of `image`, centred in the view's current size.
  HLVRESULT SetImage(const Bitmap& image, bool animate);
  const Bitmap& GetImage() const { return Shown(); }
  ~ImageCtrl() override;

 private:
  ImageCtrl() = default;
  bool HasContent() const override { return Shown().IsOk(); }
};

}  // namespace UI
}  // namespace Helvar
