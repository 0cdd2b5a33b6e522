/*
 * Calls the toolkit's locale getter purely for its first-use side effect.
 */
#include "core/utils/ToolkitBeforeThreads.h"

#include <wx/uilocale.h>

namespace Helvar {

void PrepareToolkitForThreads() { wxUILocale::GetCurrent(); }

}  // namespace Helvar
