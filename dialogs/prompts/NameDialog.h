#pragma once
// The text-entry dialog that asks for a file or folder name.
#include <wx/textdlg.h>

namespace Helvar {

class NameDialog : public wxTextEntryDialog {
 public:
  NameDialog(wxWindow* parent, const wxString& caption, const wxString& name);
  // Runs modally as the process's modal window (when none is claimed).
  int ShowModal() override;
};

}  // namespace Helvar
