// The instantiations every module shares instead of making its own.
#include "helvar/ObjectTemplates.h"

namespace Helvar {

template class ImplT<IEventHandler, &HLV_ID_IEventHandler>;
template class AggregateT<IDropTarget>;
template class InnerT<IDropTarget, &HLV_ID_IDropTarget>;

}  // namespace Helvar
