/*
 * Declares a page that works in a fixed order: construct, LoadSettings, let the user edit,
 * SaveSettings. The control pointers carry the visible state, and the Held members carry the
 * stored numbers from loading to saving.
 */
#pragma once
// Page 1: 2D or 3D launcher, where it opens, its background, where bubbles
// appear, the start-up animation and splash, and the 3D effects
// ("core.xml", Appearance).
#include <wx/panel.h>

#include "dialogs/preferences/PageParts.h"

// Forward declarations suffice because the class holds only pointers to these; users of the header
// are spared the control headers.
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxSlider;
class wxToggleButton;

namespace Helvar {

class IConfig;

class AppearancePanel : public wxPanel {
 public:
  explicit AppearancePanel(wxWindow* parent);

  // Both return false for a null config and do nothing else in that case.
  bool LoadSettings(IConfig* core);
  bool SaveSettings(IConfig* core);

  // Defined through wxNewId in the source file, so the values exist only at run time.
  static const long ID_STATICTEXT_TITLE;
  static const long ID_STATICLINE_TITLE;
  static const long ID_STATICTEXT_MODE;
  static const long ID_TOGGLEBUTTON_2D;
  static const long ID_TOGGLEBUTTON_3D;
  static const long ID_STATICTEXT3;
  static const long ID_RADIOBUTTON_CURSOR;
  static const long ID_RADIOBUTTON_FIXED;
  static const long ID_CHOICE_POS;
  static const long ID_STATICTEXT_DENSITY;
  static const long ID_STATICTEXT_THIN;
  static const long ID_SLIDER_Density;
  static const long ID_STATICTEXT_THICK;
  static const long ID_STATICTEXT_POSITION;
  static const long ID_CHECKBOX_CROSS;
  static const long ID_CHOICE_POSITION;
  static const long ID_CHECKBOX_BOOT;
  static const long ID_CHECKBOX_SPLASH;
  static const long ID_STATICTEXT_EFFECT_SEPERATOR;
  static const long ID_STATICLINE_EFFECT_SEPERATOR;
  static const long ID_STATICTEXT_ZOOM;
  static const long ID_STATICTEXT_ZOOM_MIN;
  static const long ID_SLIDER_ZOOM;
  static const long ID_STATICTEXT_ZOOM_MAX;
  static const long ID_CHECKBOX_FOLLOW;
  static const long ID_CHECKBOX_BREATH;
  static const long ID_STATICTEXT_ANALOG;
  static const long ID_CHOICE_ANALOG;
  static const long ID_STATICTEXT_BLUR;
  static const long ID_CHOICE_BLUR;

 private:
  void OnMode2D(wxCommandEvent& event);
  void OnMode3D(wxCommandEvent& event);
  void OnFollowCursor(wxCommandEvent& event);
  void OnFixedPosition(wxCommandEvent& event);
  std::int32_t LaunchTypeValue() const;

  // The panel owns these as child windows and destroys them; they must not be deleted here. The
  // constructor sets each one.
  wxToggleButton* mode2D_;
  wxToggleButton* mode3D_;
  wxRadioButton* followCursor_;
  wxRadioButton* fixed_;
  wxChoice* position_;
  wxSlider* density_;
  wxChoice* notification_;
  wxCheckBox* boot_;
  wxCheckBox* splash_;
  wxSlider* zoom_;
  wxCheckBox* follow_;
  wxCheckBox* breath_;
  wxChoice* analog_;
  wxChoice* blur_;

  // One for each setting kept as a number, whose stored value may lie outside what its control can
  // show.
  prefs::Held<std::int32_t> launchType_;
  prefs::Held<std::int32_t> backgroundDensity_;
  prefs::Held<std::int32_t> notificationPosition_;
  prefs::Held<std::int32_t> magnification_;
  prefs::Held<std::int32_t> analogFilter_;
  prefs::Held<std::int32_t> motionBlur_;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace Helvar
