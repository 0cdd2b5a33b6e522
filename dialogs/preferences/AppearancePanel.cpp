/*
 * Shows the launcher's look as a page of controls and moves the values between those controls and
 * the configuration. The constructor creates the controls with provisional values, LoadSettings
 * then sets them from the config, and SaveSettings writes them back. Numeric settings also pass
 * through a Held member, which is given the stored number and the number the control shows after
 * loading, and is asked again on saving. Event handlers do no storing; they keep the 2D/3D pair
 * opposite and the position list enabled only for a fixed launcher.
 */
#include "dialogs/preferences/AppearancePanel.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "helvar/CoreSettings.h"

namespace Helvar {

// These definitions have to stay above the event table. Statics of one file are initialized from
// top to bottom, and the table takes the id values when it is built; placed below it, the ids
// would still be zero at that moment.
const long AppearancePanel::ID_STATICTEXT_TITLE = wxNewId();
const long AppearancePanel::ID_STATICLINE_TITLE = wxNewId();
const long AppearancePanel::ID_STATICTEXT_MODE = wxNewId();
const long AppearancePanel::ID_TOGGLEBUTTON_2D = wxNewId();
const long AppearancePanel::ID_TOGGLEBUTTON_3D = wxNewId();
const long AppearancePanel::ID_STATICTEXT3 = wxNewId();
const long AppearancePanel::ID_RADIOBUTTON_CURSOR = wxNewId();
const long AppearancePanel::ID_RADIOBUTTON_FIXED = wxNewId();
const long AppearancePanel::ID_CHOICE_POS = wxNewId();
const long AppearancePanel::ID_STATICTEXT_DENSITY = wxNewId();
const long AppearancePanel::ID_STATICTEXT_THIN = wxNewId();
const long AppearancePanel::ID_SLIDER_Density = wxNewId();
const long AppearancePanel::ID_STATICTEXT_THICK = wxNewId();
const long AppearancePanel::ID_STATICTEXT_POSITION = wxNewId();
const long AppearancePanel::ID_CHECKBOX_CROSS = wxNewId();
const long AppearancePanel::ID_CHOICE_POSITION = wxNewId();
const long AppearancePanel::ID_CHECKBOX_BOOT = wxNewId();
const long AppearancePanel::ID_CHECKBOX_SPLASH = wxNewId();
const long AppearancePanel::ID_STATICTEXT_EFFECT_SEPERATOR = wxNewId();
const long AppearancePanel::ID_STATICLINE_EFFECT_SEPERATOR = wxNewId();
const long AppearancePanel::ID_STATICTEXT_ZOOM = wxNewId();
const long AppearancePanel::ID_STATICTEXT_ZOOM_MIN = wxNewId();
const long AppearancePanel::ID_SLIDER_ZOOM = wxNewId();
const long AppearancePanel::ID_STATICTEXT_ZOOM_MAX = wxNewId();
const long AppearancePanel::ID_CHECKBOX_FOLLOW = wxNewId();
const long AppearancePanel::ID_CHECKBOX_BREATH = wxNewId();
const long AppearancePanel::ID_STATICTEXT_ANALOG = wxNewId();
const long AppearancePanel::ID_CHOICE_ANALOG = wxNewId();
const long AppearancePanel::ID_STATICTEXT_BLUR = wxNewId();
const long AppearancePanel::ID_CHOICE_BLUR = wxNewId();

// Just the controls that influence another control are listed. The rest are read when SaveSettings
// runs.
wxBEGIN_EVENT_TABLE(AppearancePanel, wxPanel)
  EVT_TOGGLEBUTTON(ID_TOGGLEBUTTON_2D, AppearancePanel::OnMode2D)
  EVT_TOGGLEBUTTON(ID_TOGGLEBUTTON_3D, AppearancePanel::OnMode3D)
  EVT_RADIOBUTTON(ID_RADIOBUTTON_CURSOR, AppearancePanel::OnFollowCursor)
  EVT_RADIOBUTTON(ID_RADIOBUTTON_FIXED, AppearancePanel::OnFixedPosition)
wxEND_EVENT_TABLE()

namespace {

namespace Appearance = CoreSettings::Appearance;

// wxTRANSLATE merely marks the text for extraction; the lookup happens later in Tr. The order is
// part of the stored format: LaunchType is the index plus one, so Left is 1, Central 2 and Right
// 3.
const char* const POSITIONS[] = {wxTRANSLATE("Left"), wxTRANSLATE("Central"), wxTRANSLATE("Right")};
// The index is the stored value, counted row by row from the top left: 0 is Top Left, 4 is Centre,
// 8 is Bottom Right. Reordering would change the meaning of existing configurations, and the
// length is repeated as 9 in LoadSettings.
const char* const NOTIFICATION_POSITIONS[] = {
    wxTRANSLATE("Top Left"),    wxTRANSLATE("Top Centre"),    wxTRANSLATE("Top Right"),
    wxTRANSLATE("Centre Left"), wxTRANSLATE("Centre"),        wxTRANSLATE("Centre Right"),
    wxTRANSLATE("Bottom Left"), wxTRANSLATE("Bottom Centre"), wxTRANSLATE("Bottom Right")};
// Stored by index, from 0 for Off to 4 for Zoom. A new entry belongs at the end, together with a
// change of the 5 in LoadSettings.
const char* const ANALOG_FILTERS[] = {wxTRANSLATE("Off"), wxTRANSLATE("Light"), wxTRANSLATE("Medium"),
                                      wxTRANSLATE("Strong"), wxTRANSLATE("Zoom")};
// Stored by index, 0 to 3; LoadSettings repeats the length as 4.
const char* const MOTION_BLURS[] = {wxTRANSLATE("Off"), wxTRANSLATE("Light"), wxTRANSLATE("Medium"),
                                    wxTRANSLATE("Strong")};

// This page's texts come from the settings dialogs' own catalog only.
wxString Tr(const char* text) { return wxGetTranslation(text, "std"); }

// Takes the untranslated text and translates it here, so a caller must not pass a string that
// already went through Tr.
wxStaticText* Text(wxWindow* parent, long id, const char* name, const char* text) {
  return new wxStaticText(parent, id, Tr(text), wxDefaultPosition, wxDefaultSize, 0, name);
}

// Also translates its label itself. The box starts unticked until LoadSettings sets it.
wxCheckBox* CheckBox(wxWindow* parent, long id, const char* name, const char* text) {
  return new wxCheckBox(parent, id, Tr(text), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
}

// The array is taken by reference so that its length is deduced, which keeps the loop in step with
// the table. Entries go in unsorted, so a selection index equals the index in the table. Nothing
// is selected at first, and GetSelection gives wxNOT_FOUND until a selection is made.
template <std::size_t N>
wxChoice* Choice(wxWindow* parent, long id, const char* name, const char* const (&texts)[N]) {
  wxArrayString entries;
  for (const char* text : texts) entries.Add(Tr(text));
  return new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, entries, 0, wxDefaultValidator, name);
}

// `low` is passed twice: as the starting value and as the lower end of the range.
wxSlider* Slider(wxWindow* parent, long id, const char* name, int low, int high, long style) {
  return new wxSlider(parent, id, low, low, high, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL | style,
                      wxDefaultValidator, name);
}

constexpr int ALL = wxALL | wxALIGN_CENTER_VERTICAL;

}  // namespace

// Control pointers are stored in members for LoadSettings and SaveSettings, which dereference them
// without a check; a control used there must therefore be created here on every path.
AppearancePanel::AppearancePanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "wxID_ANY") {
  auto* main = new wxBoxSizer(wxVERTICAL);
  prefs::AddTitle(this, main, ID_STATICTEXT_TITLE, ID_STATICLINE_TITLE, Tr(wxTRANSLATE("Appearance Settings")));

  auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
  modeRow->Add(Text(this, ID_STATICTEXT_MODE, "ID_STATICTEXT_MODE", wxTRANSLATE("Launcher Mode")), 1, ALL, 5);
  // Toggle buttons know nothing of each other, unlike radio buttons. OnMode2D and OnMode3D keep
  // exactly one of them pressed.
  mode2D_ = new wxToggleButton(this, ID_TOGGLEBUTTON_2D, Tr(wxTRANSLATE("2D")), wxDefaultPosition, wxDefaultSize,
                               0, wxDefaultValidator, "ID_TOGGLEBUTTON_2D");
  mode3D_ = new wxToggleButton(this, ID_TOGGLEBUTTON_3D, Tr(wxTRANSLATE("3D")), wxDefaultPosition, wxDefaultSize,
                               0, wxDefaultValidator, "ID_TOGGLEBUTTON_3D");
  // The two touch: one switch of two segments.
  modeRow->Add(mode2D_, 0, wxTOP | wxBOTTOM | wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
  modeRow->Add(mode3D_, 0, wxTOP | wxBOTTOM | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
  // The empty stretch of weight 2 stands where other rows have a wide control, so the caption
  // keeps roughly the same share of the width.
  modeRow->AddStretchSpacer(2);
  main->Add(modeRow, 0, wxALL | wxEXPAND, 5);

  auto* positionRow = new wxBoxSizer(wxHORIZONTAL);
  positionRow->Add(Text(this, ID_STATICTEXT3, "ID_STATICTEXT3", wxTRANSLATE("Launcher Position")), 1, ALL, 5);
  // wxRB_GROUP opens a new group, and the following radio button without the flag joins it.
  // Another radio button created between these two would become part of the choice.
  followCursor_ = new wxRadioButton(this, ID_RADIOBUTTON_CURSOR, Tr(wxTRANSLATE("Follow Cursor")), wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP, wxDefaultValidator, "ID_RADIOBUTTON_CURSOR");
  fixed_ = new wxRadioButton(this, ID_RADIOBUTTON_FIXED, Tr(wxTRANSLATE("Fixed:")), wxDefaultPosition, wxDefaultSize,
                             0, wxDefaultValidator, "ID_RADIOBUTTON_FIXED");
  position_ = Choice(this, ID_CHOICE_POS, "ID_CHOICE_POS", POSITIONS);
  // Gives the list an entry even when the loaded launch type is the cursor, a case in which
  // LoadSettings leaves the selection alone.
  position_->SetSelection(0);
  positionRow->Add(followCursor_, 0, ALL, 5);
  positionRow->Add(fixed_, 0, ALL, 5);
  positionRow->Add(position_, 1, ALL, 5);
  main->Add(positionRow, 0, wxALL | wxEXPAND, 5);

  auto* densityRow = new wxBoxSizer(wxHORIZONTAL);
  densityRow->Add(Text(this, ID_STATICTEXT_DENSITY, "ID_STATICTEXT_DENSITY", wxTRANSLATE("Background Density")), 1,
                  ALL, 5);
  densityRow->Add(Text(this, ID_STATICTEXT_THIN, "ID_STATICTEXT_THIN", wxTRANSLATE("Thin")), 0, ALL, 5);
  // The range starts at 5, so a stored density of 0 to 4 has no place on the slider. That is why
  // loading passes on both the stored number and the slider's own.
  density_ = Slider(this, ID_SLIDER_Density, "ID_SLIDER_Density", 5, 255, 0);
  densityRow->Add(density_, 2, ALL, 5);
  densityRow->Add(Text(this, ID_STATICTEXT_THICK, "ID_STATICTEXT_THICK", wxTRANSLATE("Thick")), 0, ALL, 5);
  main->Add(densityRow, 0, wxALL | wxEXPAND, 5);

  auto* notificationRow = new wxBoxSizer(wxHORIZONTAL);
  notificationRow->Add(
      Text(this, ID_STATICTEXT_POSITION, "ID_STATICTEXT_POSITION", wxTRANSLATE("Notification Icon Position")), 2, ALL,
      5);
  auto* cross = CheckBox(this, ID_CHECKBOX_CROSS, "ID_CHECKBOX_CROSS", wxTRANSLATE("Cross Screen"));
  cross->Disable();
  notificationRow->Add(cross, 1, ALL, 5);
  notification_ = Choice(this, ID_CHOICE_POSITION, "ID_CHOICE_POSITION", NOTIFICATION_POSITIONS);
  notificationRow->Add(notification_, 1, ALL, 5);
  main->Add(notificationRow, 0, wxALL | wxEXPAND, 5);

  auto* startRow = new wxBoxSizer(wxHORIZONTAL);
  boot_ = CheckBox(this, ID_CHECKBOX_BOOT, "ID_CHECKBOX_BOOT", wxTRANSLATE("Startup Animation"));
  boot_->SetToolTip(Tr(wxTRANSLATE("- Play 3D startup animation.")));
  splash_ = CheckBox(this, ID_CHECKBOX_SPLASH, "ID_CHECKBOX_SPLASH", wxTRANSLATE("Show Splash"));
  splash_->SetToolTip(Tr(wxTRANSLATE("- Show splash screen on start-up.")));
  startRow->Add(boot_, 1, ALL, 5);
  startRow->Add(splash_, 1, ALL, 5);
  main->Add(startRow, 0, wxALL | wxEXPAND, 5);

  main->Add(prefs::CaptionRow(this, ID_STATICTEXT_EFFECT_SEPERATOR, "ID_STATICTEXT_EFFECT_SEPERATOR",
                              ID_STATICLINE_EFFECT_SEPERATOR, "ID_STATICLINE_EFFECT_SEPERATOR",
                              Tr(wxTRANSLATE("3D FX"))),
            0, wxALL | wxEXPAND, 5);

  auto* zoomRow = new wxBoxSizer(wxHORIZONTAL);
  zoomRow->Add(Text(this, ID_STATICTEXT_ZOOM, "ID_STATICTEXT_ZOOM", wxTRANSLATE("Magnification Ratio")), 1, ALL, 5);
  zoomRow->Add(Text(this, ID_STATICTEXT_ZOOM_MIN, "ID_STATICTEXT_ZOOM_MIN", wxTRANSLATE("x0.5")), 0, ALL, 5);
  zoom_ = Slider(this, ID_SLIDER_ZOOM, "ID_SLIDER_ZOOM", 0, 255, wxSL_AUTOTICKS);
  // The tick frequency takes effect only with the wxSL_AUTOTICKS style given above.
  zoom_->SetTickFreq(170);
  zoomRow->Add(zoom_, 2, ALL, 5);
  zoomRow->Add(Text(this, ID_STATICTEXT_ZOOM_MAX, "ID_STATICTEXT_ZOOM_MAX", wxTRANSLATE("x2.0")), 0, ALL, 5);
  main->Add(zoomRow, 0, wxALL | wxEXPAND, 5);

  auto* cameraRow = new wxBoxSizer(wxHORIZONTAL);
  follow_ = CheckBox(this, ID_CHECKBOX_FOLLOW, "ID_CHECKBOX_FOLLOW", wxTRANSLATE("Camera Following Mouse"));
  breath_ = CheckBox(this, ID_CHECKBOX_BREATH, "ID_CHECKBOX_BREATH", wxTRANSLATE("Breathing Camera Effect"));
  cameraRow->Add(follow_, 1, ALL, 5);
  cameraRow->Add(breath_, 1, ALL, 5);
  main->Add(cameraRow, 0, wxALL | wxEXPAND, 5);

  auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
  filterRow->Add(Text(this, ID_STATICTEXT_ANALOG, "ID_STATICTEXT_ANALOG", wxTRANSLATE("Analog TV")), 1, ALL, 5);
  analog_ = Choice(this, ID_CHOICE_ANALOG, "ID_CHOICE_ANALOG", ANALOG_FILTERS);
  filterRow->Add(analog_, 1, ALL, 5);
  filterRow->Add(Text(this, ID_STATICTEXT_BLUR, "ID_STATICTEXT_BLUR", wxTRANSLATE("Motion Blur")), 1, ALL, 5);
  blur_ = Choice(this, ID_CHOICE_BLUR, "ID_CHOICE_BLUR", MOTION_BLURS);
  filterRow->Add(blur_, 1, ALL, 5);
  main->Add(filterRow, 0, wxALL | wxEXPAND, 5);

  // A provisional state, so that the page is consistent before LoadSettings runs.
  followCursor_->SetValue(true);
  SetSizer(main);
  main->Fit(this);
}

// Without a config it returns false and leaves the controls as they were. Setting values from code
// raises no events in wxWidgets, so the handlers do not run here, and the dependent states are
// worked out by hand at the end.
bool AppearancePanel::LoadSettings(IConfig* core) {
  if (!core) return false;
  const IConfig& config = *core;
  mode3D_->SetValue(Appearance::LaunchMode.Read(config));

  const std::int32_t launchType = Appearance::LaunchType.Read(config);
  // 1 to 3 mean a fixed place and are turned into indexes 0 to 2; a stored 2 selects Central. Zero
  // and any number outside the range show as following the cursor.
  if (launchType >= 1 && launchType <= 3) {
    fixed_->SetValue(true);
    position_->SetSelection(launchType - 1);
  } else {
    followCursor_->SetValue(true);
  }
  // Must come after the radio buttons and the list are set, because LaunchTypeValue reads them. A
  // stored 7 shows as following the cursor, so the pair handed over is 7 and 0.
  launchType_.Load(launchType, LaunchTypeValue());

  const std::int32_t density = Appearance::BackgroundDensity.Read(config);
  density_->SetValue(density);
  // The value is read back from the slider, not reused, since the slider may be unable to show the
  // stored one.
  backgroundDensity_.Load(density, density_->GetValue());
  const std::int32_t notification = Appearance::NotificationPosition.Read(config);
  // The 9 is the number of entries in NOTIFICATION_POSITIONS and must change with it.
  notification_->SetSelection(prefs::IndexIn(notification, 9, Appearance::NotificationPosition.fallback));
  notificationPosition_.Load(notification, notification_->GetSelection());

  boot_->SetValue(Appearance::BootAnimate.Read(config));
  splash_->SetValue(Appearance::ShowSplash.Read(config));
  const std::int32_t magnification = Appearance::Magnification.Read(config);
  zoom_->SetValue(magnification);
  magnification_.Load(magnification, zoom_->GetValue());
  follow_->SetValue(Appearance::CameraFollowCursor.Read(config));
  breath_->SetValue(Appearance::CameraBreath.Read(config));

  const std::int32_t analog = Appearance::AnalogFilter.Read(config);
  // 5 is the length of ANALOG_FILTERS, as 4 below is that of MOTION_BLURS.
  analog_->SetSelection(prefs::IndexIn(analog, 5, Appearance::AnalogFilter.fallback));
  analogFilter_.Load(analog, analog_->GetSelection());
  const std::int32_t blur = Appearance::MotionBlur.Read(config);
  blur_->SetSelection(prefs::IndexIn(blur, 4, Appearance::MotionBlur.fallback));
  motionBlur_.Load(blur, blur_->GetSelection());

  // Only the 3D flag is stored, so the 2D button is derived from it, once mode3D_ has its value.
  mode2D_->SetValue(!mode3D_->GetValue());
  // Matches what the two radio handlers do on a click.
  position_->Enable(fixed_->GetValue());
  return true;
}

// Writes every setting of the page, changed or not. It should follow a LoadSettings, which gives
// the Held members their stored values. A null config returns false and writes nothing.
bool AppearancePanel::SaveSettings(IConfig* core) {
  if (!core) return false;
  IConfig& config = *core;
  Appearance::LaunchMode.Write(config, mode3D_->GetValue());
  // The control's number goes through Save instead of straight into the config, as for the other
  // numeric settings. The plain booleans need no such step, because a box can show both of their
  // values.
  Appearance::LaunchType.Write(config, launchType_.Save(LaunchTypeValue()));
  Appearance::BackgroundDensity.Write(config, backgroundDensity_.Save(density_->GetValue()));
  Appearance::NotificationPosition.Write(config, notificationPosition_.Save(notification_->GetSelection()));
  Appearance::BootAnimate.Write(config, boot_->GetValue());
  Appearance::ShowSplash.Write(config, splash_->GetValue());
  Appearance::Magnification.Write(config, magnification_.Save(zoom_->GetValue()));
  Appearance::CameraFollowCursor.Write(config, follow_->GetValue());
  Appearance::CameraBreath.Write(config, breath_->GetValue());
  Appearance::AnalogFilter.Write(config, analogFilter_.Save(analog_->GetSelection()));
  Appearance::MotionBlur.Write(config, motionBlur_.Save(blur_->GetSelection()));
  return true;
}

// The inverse of the mapping in LoadSettings: following the cursor gives 0, a fixed place its
// index plus one, so Right at index 2 gives 3. With nothing selected the index is -1, which max
// raises to 0, giving 1.
std::int32_t AppearancePanel::LaunchTypeValue() const {
  // A fixed place with no entry chosen yet is the first one.
  return followCursor_->GetValue() ? 0 : std::max(position_->GetSelection(), 0) + 1;
}

// The clicked button has already flipped when the event arrives, so the other one takes the
// opposite state. Clicking the pressed 2D button releases it and presses 3D: a click on either
// segment switches the mode.
void AppearancePanel::OnMode2D(wxCommandEvent&) { mode3D_->SetValue(!mode2D_->GetValue()); }
void AppearancePanel::OnMode3D(wxCommandEvent&) { mode2D_->SetValue(!mode3D_->GetValue()); }
// Disabling keeps the selection, so the chosen place is back when Fixed is picked again.
void AppearancePanel::OnFollowCursor(wxCommandEvent&) { position_->Disable(); }
void AppearancePanel::OnFixedPosition(wxCommandEvent&) { position_->Enable(); }

}  // namespace Helvar
