/*
 * Shows one bitmap centred in its view and lets FadingCtrl do the painting and fading.
 */
#include "helvar/ui/ImageCtrl.h"

#include <new>

#include "helvar/Log.h"
#include "helvar/ui/View.h"
#include "ui/widgets/Centre.h"

namespace Helvar {
namespace UI {

ImageCtrl* ImageCtrl::CreateInstance(View* parent, const Rect& rect, const Bitmap& image, int id, MODULE* module) {
  auto* control = new (std::nothrow) ImageCtrl;
  if (!control) return nullptr;
  // No view exists yet, so the centring uses the requested rectangle.
  control->Replace(image, CentreIn(Size{rect.width, rect.height}, image.GetSize()));
  if (!control->Create(parent, rect, L"Image View", id, module)) {
    control->Release();
    return nullptr;
  }
  return control;
}

ImageCtrl::~ImageCtrl() {
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"ImageCtrl", L"ImageCtrl");
}

HLVRESULT ImageCtrl::SetImage(const Bitmap& image, bool animate) {
  if (!IsReady()) return E_FAIL;
  // Ends a running fade before Replace moves the pictures, so the new cross-fade starts from the
  // picture last set.
  EndAnimation();
  Size size{0, 0};
  GetView()->GetSize(size);
  Replace(image, CentreIn(size, image.GetSize()));
  StartCrossFade(animate);
  return S_OK;
}

}  // namespace UI
}  // namespace Helvar
