/*
 * Keeps the controls of one preference page together with five stored values that those controls
 * may not be able to show. PreferenceFrame builds the page, calls LoadSettings on it straight away
 * and calls SaveSettings only when the user saves, so the Held members bridge the time between.
 * Copies built just to measure the page are destroyed without either call.
 */
#pragma once
// Page 2: how the 3D launcher is rendered: adapter, layered or compatible
// window, texture filtering, anti-aliasing and stereo ("core.xml", Graphic).
#include <wx/panel.h>

#include "dialogs/preferences/PageParts.h"

class wxChoice;
class wxRadioButton;
class wxSlider;

namespace Helvar {

class IConfig;

class GraphicPanel : public wxPanel {
 public:
  // Lists the adapters at once.
  explicit GraphicPanel(wxWindow* parent);

  // Has to run before SaveSettings: until its Load is called, a Held has 0 as both its stored and
  // its shown value. The frame ignores both results.
  bool LoadSettings(IConfig* core);
  bool SaveSettings(IConfig* core);

  static const long ID_STATICTEXT_TITLE;
  static const long ID_STATICLINE_TITLE;
  static const long ID_STATICTEXT_ADAPTER;
  static const long ID_CHOICE_ADAPTER;
  static const long ID_STATICTEXT_MODE;
  static const long ID_CHOICE_DRIVER;
  static const long ID_RADIOBUTTON_LAYERED;
  static const long ID_RADIOBUTTON_COMPATIBLE;
  static const long ID_STATICTEXT_TEXTURE;
  static const long ID_CHOICE_TEXTURE;
  static const long ID_CHOICE_FILTER;
  static const long ID_STATICTEXT_RENDER;
  static const long ID_CHOICE_RENDER;
  static const long ID_STATICTEXT_SAMPLE;
  static const long ID_CHOICE_SAMPLE;
  static const long ID_STATICTEXT_NOTIFY_SEPERATOR;
  static const long ID_STATICLINE_NOTIFY_SEPERATOR;
  static const long ID_RADIOBUTTON_STEREO_DISABLE;
  static const long ID_RADIOBUTTON_STEREO_SIDE;
  static const long ID_RADIOBUTTON_STEREO_ANNAPLYPH;
  static const long ID_STATICTEXT_STEREOSCOPIC;
  static const long ID_CHOICE_SIDEMODE;
  static const long ID_STATICTEXT_PARALLAX;
  static const long ID_STATICTEXT_PARALLAX_NEAR;
  static const long ID_SLIDER_PARALLAX;
  static const long ID_STATICTEXT_PARALLAX_FAR;
  static const long ID_STATICTEXT_SEPARATIONN;
  static const long ID_STATICTEXT_SEPARATION_NEAR;
  static const long ID_SLIDER_SEPARATION;
  static const long ID_STATICTEXT_SEPARATION_FAR;

 private:
  void OnStereoMode(wxCommandEvent& event);
  // Sliders for any stereo mode, the side mode for side by side only.
  void EnableStereo(long selected);

  wxChoice* adapter_;
  wxRadioButton* layered_;
  wxRadioButton* compatible_;
  wxChoice* filter_;
  wxChoice* sample_;
  wxRadioButton* stereoDisable_;
  wxRadioButton* stereoSide_;
  wxRadioButton* stereoAnaglyph_;
  wxChoice* sideMode_;
  wxSlider* parallax_;
  wxSlider* separation_;

  // With 5 stored and 0 shown, Load(5, 0) makes Save(0) return 5, while a change to 1 makes
  // Save(1) return 1.
  prefs::Held<std::int32_t> videoAdapter_;
  prefs::Held<std::int32_t> textureFiltering_;
  prefs::Held<std::int32_t> stereoSideMode_;
  prefs::Held<std::int32_t> zeroParallax_;
  prefs::Held<std::int32_t> eyeSeparation_;

  // The macro has access specifiers of its own, so private members belong above it.
  wxDECLARE_EVENT_TABLE();
};

}  // namespace Helvar
