#pragma once
// Where the tooltips of views appear. A view tree only knows its host; by
// default the tooltip goes to the toolkit window of the framework window
// that hosts the tree or, for a view of the 3D launcher, to the launcher's
// window, which the desktop shell's steps name. Tests put a host of their
// own in place. UI thread only.
#include <wx/string.h>

class wxWindow;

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

// Borrowed: the registrant clears it (null: the default) before it goes
// away.
HELVAR_EXPORT void SetToolTipHost(IToolTipHost* host);
// The registered host, else the default one. Borrowed.
HELVAR_EXPORT IToolTipHost* GetToolTipHost();

}  // namespace UI
}  // namespace Helvar
