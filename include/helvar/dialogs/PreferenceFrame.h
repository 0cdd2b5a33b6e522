#pragma once
// The preferences window: commands on the left, the current page in a box
// beside them, page selectors along the bottom. Pages are built on their
// first selection and only those are saved. Callers create it with `new`
// and Show it; it destroys itself when it closes. UI thread only.
#include <memory>
#include <vector>

#include <wx/frame.h>

#include "helvar/ConfigXML.h"
#include "helvar/dialogs/PrefPanel.h"
#include "helvar/helvar_export.h"

class wxPanel;
class wxStaticBoxSizer;
class wxToolBar;
class wxWindowDisabler;

namespace Helvar {
class AboutPanel;
class AppearancePanel;
class GeneralPanel;
class GraphicPanel;
class IConfig;
class ModalClaim;
class PluginPanel;
class SoundPanel;
}  // namespace Helvar

class HELVAR_EXPORT PreferenceFrame : public wxFrame {
 public:
  explicit PreferenceFrame(wxWindow* parent = nullptr, Helvar::PREF_PANEL::ID panel = Helvar::PREF_PANEL::GENERAL);
  ~PreferenceFrame() override;

  // Makes `panel` the visible page, building and loading it on first use.
  // False without the core's configuration, for a value outside the pages,
  // or for a page this program does not have.
  bool SwitchPanel(Helvar::PREF_PANEL::ID panel);

 protected:
  static const long ID_PANEL_BASE;
  static const long ID_TOOLBARITEM_RESET;
  static const long ID_TOOLBARITEM_SAVE;
  static const long ID_TOOLBARITEM_CANCEL;
  static const long ID_TOOLBAR_TOP;
  static const long ID_TOOLBARITEM_GENERAL;
  static const long ID_TOOLBARITEM_APPEAR;
  static const long ID_TOOLBARITEM_GRAPHIC;
  static const long ID_TOOLBARITEM_SOUND;
  static const long ID_TOOLBARITEM_PLUGIN;
  static const long ID_TOOLBARITEM_ABOUT;
  static const long ID_TOOLBAR_BOTTOM;

 private:
  void OnReset(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnGeneral(wxCommandEvent& event);
  void OnAppear(wxCommandEvent& event);
  void OnPerformance(wxCommandEvent& event);
  void OnSound(wxCommandEvent& event);
  void OnPlugin(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);

  // The page of `panel` once built; null before.
  wxWindow* PanelOf(Helvar::PREF_PANEL::ID panel) const;
  // Builds and loads the page of `panel`; null when this program has none.
  wxWindow* CreatePanel(Helvar::PREF_PANEL::ID panel, Helvar::IConfig& core);
  static long SelectorOf(Helvar::PREF_PANEL::ID panel);
  // Gives the frame at least the room the pages need.
  void FitPages();
  // Tells the user which settings files could not be written, where and
  // why; the frame stays open with its edits.
  void ReportUnsaved(const std::vector<Helvar::ConfigXML::SaveFailure>& failures);

  std::unique_ptr<Helvar::ModalClaim> claim_;
  std::unique_ptr<wxWindowDisabler> disabler_;
  wxString baseFolder_;
  wxSize leastClient_;
  // The least size of every page: that of the largest.
  wxSize pageArea_;
  wxPanel* base_ = nullptr;
  wxToolBar* commands_ = nullptr;
  wxToolBar* selectors_ = nullptr;
  wxStaticBoxSizer* panelBox_ = nullptr;
  Helvar::GeneralPanel* general_ = nullptr;
  Helvar::AppearancePanel* appearance_ = nullptr;
  Helvar::GraphicPanel* graphics_ = nullptr;
  Helvar::SoundPanel* sounds_ = nullptr;
  Helvar::PluginPanel* plugins_ = nullptr;
  Helvar::AboutPanel* about_ = nullptr;
  wxWindow* current_ = nullptr;

  wxDECLARE_EVENT_TABLE();
  // wxCreateDynamicObject("PreferenceFrame") makes a frame on General with
  // no parent, as the default arguments do.
  wxDECLARE_DYNAMIC_CLASS(PreferenceFrame);
};

namespace Helvar {

// Lets the tray, the launcher's menu and the host services open the frame
// (on the launcher window, on the page asked for). The program calls it once
// at start-up; nothing is registered when the library loads.
HELVAR_EXPORT void InstallPreferenceOpener();

}  // namespace Helvar
