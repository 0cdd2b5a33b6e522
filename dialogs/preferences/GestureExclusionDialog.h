#pragma once
// The processes that suppress the mouse gesture, edited in place in a list
// that always ends with one blank row for a new name. No buttons: every way
// of closing keeps the edits, and the caller reads them back.
#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxCheckBox;
class wxListCtrl;
class wxListEvent;

namespace Helvar {

class GestureExclusionDialog : public wxDialog {
 public:
  explicit GestureExclusionDialog(wxWindow* parent);
  ~GestureExclusionDialog() override;

  void SetExclusion(bool detect, bool foregroundOnly, const wxArrayString& names);
  void GetExclusion(bool& detect, bool& foregroundOnly, wxArrayString& names) const;

  static const long ID_CHECKBOX_PROCESS;
  static const long ID_LISTCTRL_PROCESS;
  static const long ID_CHECKBOX_FOREGROUND;
  static const long ID_CHECKBOX_DISTURB;

 private:
  void OnProcessCheckBoxClick(wxCommandEvent& event);
  void OnProcessListEndLabelEdit(wxListEvent& event);
  void OnProcessListItemActivated(wxListEvent& event);
  void EnableList();

  wxCheckBox* process_;
  wxListCtrl* list_;
  wxCheckBox* foreground_;
  wxCheckBox* disturb_;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace Helvar
