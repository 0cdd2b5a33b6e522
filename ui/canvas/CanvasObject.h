#pragma once
// The concrete canvas (the object wrapper adds the reference count and the
// requesting module, counted in HLV_MODULE and traced under HLV_ID_OCanvas)
// and its factory for the component registry.
#include "helvar/ObjectFactory.h"
#include "helvar/ui/Canvas.h"

namespace Helvar {
namespace UI {

using CanvasObject = ObjectT<Canvas>;
using CanvasFactory = ObjectFactoryT<CanvasObject>;

}  // namespace UI
}  // namespace Helvar
