#pragma once
// The settings dialogs as the host services open them. The default builds
// the real dialogs; tests put their own answers in place.
#include "helvar/dialogs/PrefPanel.h"
#include "itemformat/ItemSettings.h"

class wxWindow;

namespace Helvar {

class Plugin;
struct DataInfo;
struct IconShopConfig;

class DialogSeam {
 public:
  // Opens the preferences frame (it owns itself); false when not shown.
  virtual bool ShowPreference(wxWindow* parent, PREF_PANEL::ID panel) = 0;
  // Runs the launcher-item settings dialog over `settings`: true on OK with
  // the edited values in `settings`, false with them untouched.
  virtual bool EditItem(wxWindow* parent, const IconShopConfig& config, ItemSettings& settings) = 0;
  // The data picker: true on OK with `info` filled, false with it untouched.
  virtual bool PickData(wxWindow* parent, DataInfo& info) = 0;
  // The plug-in information dialog, modal.
  virtual void ShowPluginInfo(wxWindow* parent, Plugin* plugin) = 0;
  // The action options panel, owned by `parent`; null when not made.
  virtual wxWindow* CreateActionOptionPanel(wxWindow* parent, bool flag) = 0;

 protected:
  ~DialogSeam() = default;
};

// The seam in use; never null.
DialogSeam& CurrentDialogs();
// Null puts the default back; the caller keeps `seam` alive while in place.
void SetDialogSeam(DialogSeam* seam);

}  // namespace Helvar
