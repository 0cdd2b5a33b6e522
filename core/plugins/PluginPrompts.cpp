/*
 * Keeps one process-wide pointer to the prompts in use. It starts at the static message-box set
 * and returns there when SetPrompts gets null, which is why CurrentPrompts can dereference it
 * unchecked.
 */
#include "PluginPrompts.h"

#include <wx/msgdlg.h>

namespace Helvar::plugins {

namespace {

class MessageBoxPrompts final : public PluginPrompts {
 public:
  bool AskYesNo(wxWindow* parent, const wxString& title, const wxString& message) override {
    // Anything but wxYES from the box counts as No.
    return wxMessageBox(message, title, wxYES_NO | wxICON_QUESTION | wxCENTRE, parent) == wxYES;
  }
  void Inform(wxWindow* parent, const wxString& title, const wxString& message) override {
    wxMessageBox(message, title, wxOK | wxCENTRE, parent);
  }
  void ShowError(wxWindow* parent, const wxString& title, const wxString& message) override {
    wxMessageBox(message, title, wxOK | wxICON_ERROR | wxCENTRE, parent);
  }
};

MessageBoxPrompts messageBoxes;
PluginPrompts* current = &messageBoxes;

}  // namespace

PluginPrompts& CurrentPrompts() { return *current; }

void SetPrompts(PluginPrompts* prompts) { current = prompts ? prompts : &messageBoxes; }

}  // namespace Helvar::plugins
