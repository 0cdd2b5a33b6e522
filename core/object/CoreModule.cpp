// The core library's own module record and trace context.
#include "helvar/EmptyString.h"
#include "helvar/ModuleContext.h"
#include "helvar/Unknown.h"

namespace Helvar {
namespace {

// The core has neither a module folder nor a configuration folder. Constant
// initialisation: objects created by other libraries' static constructors
// can already be traced here.
ModuleContext coreContext(nullptr, nullptr);

}  // namespace

const wxString EMPTY_STRING;

}  // namespace Helvar

Helvar::MODULE HLV_MODULE = {{0}, {0}, {0}, &Helvar::coreContext};
