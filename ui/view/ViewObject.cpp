#include "ui/view/ViewObject.h"

#include "core/components/ComponentManager.h"
#include "helvar/Identifiers.h"

namespace Helvar {
namespace UI {

const OBJECT_INFO View::STATIC_OBJECT_INFO = {
    CORE_OBJECT_SDK, HLV_ID_CView, HLV_ID_OView, {1, 0, 0, 0}, L"View", L"Helvar View Component", nullptr};

View* View::CreateInstance(const Rect& rect, const wchar_t* name, int id, IUnknown** outer, MODULE* module) {
  IUnknown* controlling = outer ? *outer : nullptr;
  void* out = nullptr;
  if (!controlling) {
    if (Failed(ViewObject::Create(module, nullptr, HLV_ID_IView, &out, rect, name, id))) return nullptr;
    return static_cast<View*>(out);
  }
  // The caller keeps the inner unknown; the view pointer borrows its
  // reference.
  *outer = nullptr;
  if (Failed(ViewObject::Create(module, controlling, HLV_ID_IUnknown, &out, rect, name, id))) return nullptr;
  auto* inner = static_cast<IUnknown*>(out);
  View* view = nullptr;
  if (Failed(inner->QueryInterface(HLV_ID_IView, reinterpret_cast<void**>(&view)))) {
    inner->Release();
    return nullptr;
  }
  view->Release();  // the query's reference went to the controlling object
  *outer = inner;
  return view;
}

}  // namespace UI
}  // namespace Helvar

HLV_BUILTIN_COMPONENT(VIEW, Helvar::UI::ViewFactory);
