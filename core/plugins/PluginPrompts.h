#pragma once
// The questions and result boxes of a package installation. The default
// shows wxWidgets message boxes; tests put their own answers in place.
#include <wx/string.h>

class wxWindow;

namespace Helvar::plugins {

class PluginPrompts {
 public:
  // True for Yes.
  virtual bool AskYesNo(wxWindow* parent, const wxString& title, const wxString& message) = 0;
  virtual void Inform(wxWindow* parent, const wxString& title, const wxString& message) = 0;
  virtual void ShowError(wxWindow* parent, const wxString& title, const wxString& message) = 0;

 protected:
  ~PluginPrompts() = default;
};

// The prompts in use (the message boxes unless replaced); never null.
PluginPrompts& CurrentPrompts();
// Null puts the message boxes back. The caller keeps `prompts` alive while
// it is in place.
void SetPrompts(PluginPrompts* prompts);

}  // namespace Helvar::plugins
