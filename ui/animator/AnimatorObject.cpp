/*
 * Supplies the animator's component record and typed creation, and registers its factory as a
 * built-in component.
 */
#include "ui/animator/AnimatorObject.h"

#include "core/components/ComponentManager.h"
#include "helvar/Identifiers.h"

namespace Helvar {
namespace UI {

const OBJECT_INFO Animator::STATIC_OBJECT_INFO = {CORE_OBJECT_SDK, HLV_ID_CAnimator, HLV_ID_OAnimator, {1, 0, 0, 0},
                                                  L"Animator", L"Helvar Animator Component", nullptr};

Animator* Animator::CreateInstance(IAnimateListener* listener, MODULE* module) {
  void* out = nullptr;
  // The query for this interface answers with an Animator pointer, so the cast back from void*
  // below is exact.
  if (Failed(AnimatorObject::Create(module, nullptr, HLV_ID_IAnimator, &out, listener))) return nullptr;
  return static_cast<Animator*>(out);
}

}  // namespace UI
}  // namespace Helvar

HLV_BUILTIN_COMPONENT(ANIMATOR, Helvar::UI::AnimatorFactory);
