#pragma once
// A file picker: a text field beside a browse button whose open chooser
// (file must exist) goes through the prompts seam. The path is what the
// field holds, typed or chosen.
#include <wx/panel.h>

class wxButton;
class wxTextCtrl;

namespace Helvar::item {

class PathPicker : public wxPanel {
 public:
  // `message` titles the chooser; `wildcard` is its (translated) filter.
  PathPicker(wxWindow* parent, long id, const wxString& name, const wxString& message, const wxString& wildcard);

  wxString GetPath() const;
  void SetPath(const wxString& path);
  bool Enable(bool enable = true) override;

  // Owned by the picker.
  wxTextCtrl* Field() const { return field_; }
  wxButton* Browse() const { return browse_; }

 private:
  void OnBrowse(wxCommandEvent& event);

  wxString message_;
  wxString wildcard_;
  wxTextCtrl* field_;
  wxButton* browse_;
};

}  // namespace Helvar::item
