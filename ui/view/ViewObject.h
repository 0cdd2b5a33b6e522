#pragma once
// The concrete view: the aggregatable object wrapper (counted in
// HLV_MODULE, traced under HLV_ID_OView in the requester's context) and
// its factory for the component registry.
#include "helvar/ObjectFactory.h"
#include "helvar/ui/View.h"

namespace Helvar {
namespace UI {

using ViewObject = AggregableObjectT<View>;
using ViewFactory = ObjectFactoryT<ViewObject>;

}  // namespace UI
}  // namespace Helvar
