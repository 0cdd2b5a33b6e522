#include "NameDialog.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/valtext.h>

#include "helvar/ModalClaim.h"

namespace Helvar {

namespace {

constexpr long kStyle = wxOK | wxCANCEL | wxCENTRE;
constexpr unsigned long kMaxLength = 260;

}  // namespace

NameDialog::NameDialog(wxWindow* parent, const wxString& caption, const wxString& name)
    : wxTextEntryDialog(parent, _("Please input file or folder name:"), caption, name, kStyle) {
  // A separator would put the file outside the folder it is meant for.
  wxTextValidator validator(wxFILTER_EXCLUDE_CHAR_LIST);
  validator.SetCharExcludes(wxFileName::GetForbiddenChars() + "/");
  SetTextValidator(validator);
  SetMaxLength(kMaxLength);
}

int NameDialog::ShowModal() {
  ModalClaim claim(this);
  return wxTextEntryDialog::ShowModal();
}

}  // namespace Helvar
