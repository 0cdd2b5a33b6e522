#pragma once
// The concrete window (counted in HLV_MODULE, traced under HLV_ID_OWindow
// in the requester's context; not aggregatable) and its factory.
#include "helvar/ObjectFactory.h"
#include "helvar/ui/Window.h"

namespace Helvar {
namespace UI {

using WindowObject = ObjectT<Window>;
using WindowFactory = ObjectFactoryT<WindowObject>;

}  // namespace UI
}  // namespace Helvar
