#include "ui/canvas/CanvasObject.h"

#include "core/components/ComponentManager.h"
#include "helvar/Identifiers.h"
#include "helvar/ui/Font.h"

namespace Helvar {
namespace UI {

const OBJECT_INFO Canvas::STATIC_OBJECT_INFO = {
    CORE_OBJECT_SDK, HLV_ID_CCanvas, HLV_ID_OCanvas, {1, 0, 0, 0}, L"Canvas", L"Helvar Canvas Component", nullptr};

Canvas* Canvas::CreateInstance(const Size& size, MODULE* module) {
  Canvas* canvas = nullptr;
  if (Failed(CanvasObject::Create(module, nullptr, HLV_ID_ICanvas, reinterpret_cast<void**>(&canvas)))) return nullptr;
  canvas->SetSize(size);
  // Each font arrives with the one reference the canvas keeps; null while
  // the font engine is not running.
  canvas->font_ = Font::CreateInstance(nullptr, 1, module);
  canvas->fallbackFont_ = Font::CreateInstance(nullptr, 100, module);
  return canvas;
}

}  // namespace UI
}  // namespace Helvar

HLV_BUILTIN_COMPONENT(CANVAS, Helvar::UI::CanvasFactory);
