/*
 * Joins a text field and a "..." button into one control whose only path state is the field's
 * text. GetPath and SetPath go straight to the field, and OnBrowse reads it to seed the chooser
 * and writes the answer back through SetPath.
 */
#include "PathPicker.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "helvar/dialogs/Prompts.h"
#include "platform/window/ToolkitScale.h"

namespace Helvar::item {

PathPicker::PathPicker(wxWindow* parent, long id, const wxString& name, const wxString& message,
                       const wxString& wildcard)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name),
      message_(message),
      wildcard_(wildcard) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  field_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                          name + "_TEXT");
  hlv::platform::KeepFieldAsTallAsItsText(*field_);
  row->Add(field_, 1, wxALIGN_CENTER_VERTICAL);
  browse_ = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator,
                         name + "_BROWSE");
  row->Add(browse_, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
  browse_->Bind(wxEVT_BUTTON, &PathPicker::OnBrowse, this);
  SetSizerAndFit(row);
}

wxString PathPicker::GetPath() const { return field_->GetValue(); }

// ChangeValue, unlike SetValue, sends no text event, so setting the path from code does not look
// like typing.
void PathPicker::SetPath(const wxString& path) { field_->ChangeValue(path); }

bool PathPicker::Enable(bool enable) {
  // The children follow so that their look says whether they work.
  field_->Enable(enable);
  browse_->Enable(enable);
  return wxPanel::Enable(enable);
}

void PathPicker::OnBrowse(wxCommandEvent&) {
  FileQuestion question;
  question.message = message_;
  question.wildcard = wildcard_;
  question.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
  // Only an absolute path seeds the chooser: "/srv/a.png" gives folder "/srv" and file "a.png". An
  // empty or relative one leaves both unset.
  const wxFileName current(GetPath());
  if (current.IsAbsolute()) {
    question.folder = current.GetPath();
    question.file = current.GetFullName();
  }
  wxString chosen;
  // Any answer but OK leaves the field as it was.
  if (CurrentDialogPrompts().AskFile(this, question, chosen) == wxID_OK) SetPath(chosen);
}

}  // namespace Helvar::item
