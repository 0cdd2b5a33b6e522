#pragma once
// Where the tooltips of views appear. A view tree only knows its host; the
// toolkit window behind that host (or, for a view of the 3D launcher, the
// launcher's window) is found by the tooltip host that the window side
// registers. Without one, tooltips are skipped. UI thread only.
#include <wx/string.h>

#include "helvar/helvar_export.h"
#include "helvar/ui/ViewHost.h"

namespace Helvar {
namespace UI {

class IToolTipHost {
 public:
  // `text` becomes the tooltip of the toolkit window that shows `host`'s
  // tree; an empty text removes it. Nothing happens when no such window
  // exists.
  virtual void SetToolTip(IViewHost& host, const wxString& text) = 0;

 protected:
  ~IToolTipHost() = default;
};

// Borrowed: the registrant clears it (null) before it goes away.
HELVAR_EXPORT void SetToolTipHost(IToolTipHost* host);
HELVAR_EXPORT IToolTipHost* GetToolTipHost();

}  // namespace UI
}  // namespace Helvar
