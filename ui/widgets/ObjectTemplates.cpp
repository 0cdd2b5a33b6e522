// The instantiations every module shares instead of making its own.
#include "helvar/ObjectTemplates.h"

namespace Helvar {

template class ImplT<IEventHandler, &HLV_ID_IEventHandler>;

}  // namespace Helvar
