#pragma once
// Page 3: interface sounds on or off as a whole, and for each of fourteen
// events its own switch and wave file, a preview, and presets loaded and
// stored as a set ("core.xml" Sound/Enable, "sound.xml" State and Path).
#include <memory>

#include <wx/panel.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;

namespace Helvar {

class IConfig;
class SoundPreview;

// The page's edit state of one event.
struct SoundItemData {
  std::int32_t index = 0;
  bool state = true;
  wxString name;  // the key in "sound.xml"
  wxString path;  // empty: the sound's default file
};

class SoundPanel : public wxPanel {
 public:
  explicit SoundPanel(wxWindow* parent);
  ~SoundPanel() override;

  bool LoadSettings(IConfig* core, IConfig* sounds);
  // Every row into "sound.xml" (in memory), sounds on or not.
  bool SaveSettings(IConfig* core, IConfig* sounds);

  // Menu ids of the preset menu's fixed entries; built-in presets count up
  // from PRESET_FIRST.
  static constexpr int PRESET_DEFAULT = 255;
  static constexpr int PRESET_IMPORT = 256;
  static constexpr int PRESET_EXPORT = 257;
  static constexpr int PRESET_FIRST = 1000;

  static const long ID_STATICTEXT_TITLE;
  static const long ID_STATICLINE_TITLE;
  static const long ID_CHECKBOX_SOUND;
  static const long ID_BUTTON_PRESET;
  static const long ID_LISTCTRL_EVENT_LIST;
  static const long ID_CHECKBOX_SWITCH;
  static const long ID_CHOICE_SOUND;
  static const long ID_BUTTON_PLAY;
  static const long ID_BUTTON_BROWSE;

 private:
  void OnBrowseButtonClick(wxCommandEvent& event);
  void OnPlayButtonClick(wxCommandEvent& event);
  void OnPresetButtonClick(wxCommandEvent& event);
  void OnSoundCheckBoxClick(wxCommandEvent& event);
  void OnSwitchCheckBoxClick(wxCommandEvent& event);
  void OnSoundChoiceSelect(wxCommandEvent& event);
  void OnPresetMenu(wxCommandEvent& event);
  void OnListItemSelect(wxListEvent& event);
  void OnListItemDeselect(wxListEvent& event);

  void ClearSelection();
  void LoadSoundList(const IConfig& config);
  void SaveSoundList(IConfig& config) const;
  // Every row from the preset file at `path`; a file that cannot be read
  // leaves the rows as they are, with a message box naming it.
  void LoadPreset(const wxString& path);
  void SetSoundPath(const wxString& path);
  void UpdateControls();
  void EnableRowControls(bool on);
  SoundItemData* RecordOf(long row) const;
  long SelectedRow() const;
  void ShowPath(long row, const wxString& path);
  // The built-in presets: "*.xml.preset" of the program's "Sounds" folder,
  // sorted.
  wxArrayString BuiltInPresets() const;
  wxString SoundsFolder() const;

  wxCheckBox* sound_;
  wxButton* preset_;
  wxListCtrl* list_;
  wxCheckBox* switch_;
  wxChoice* choice_;
  wxButton* play_;
  wxButton* browse_;
  // The choice entry holding a full path (the stored or browsed one); -1
  // when there is none.
  int pathEntry_ = -1;
  std::unique_ptr<SoundPreview> preview_;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace Helvar
