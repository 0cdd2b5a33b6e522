#pragma once
// The concrete animator: the object wrapper (counted in HLV_MODULE, traced
// under HLV_ID_OAnimator in the requester's context; not aggregatable) and
// its factory for the component registry.
#include "helvar/ObjectFactory.h"
#include "helvar/ui/Animator.h"

namespace Helvar {
namespace UI {

using AnimatorObject = ObjectT<Animator>;
using AnimatorFactory = ObjectFactoryT<AnimatorObject>;

}  // namespace UI
}  // namespace Helvar
