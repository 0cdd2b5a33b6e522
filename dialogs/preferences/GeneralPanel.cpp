/*
 * Lets the user edit the launcher's general behaviour, its mouse gesture, its hotkey, and the
 * start-up and update options. LoadSettings turns stored numbers and bit sets into controls, and
 * SaveSettings puts them together again through GestureValue, HotkeyValue and KeyValue. Values
 * that a control might not show exactly pass through Held members. The gesture exclusions have no
 * control here: they rest in plain members that the exclusion dialog edits. Verbose mode is the
 * exception to the config round trip, being read from and set on the running Core.
 */
#include "dialogs/preferences/GeneralPanel.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "dialogs/preferences/GestureExclusionDialog.h"
#include "helvar/Core.h"
#include "helvar/CoreSettings.h"
#include "helvar/Resources.h"
#include "platform/window/ToolkitScale.h"

namespace Helvar {

// The ids must be defined before the event table below, which takes their values during static
// initialization; that runs in the order of this file.
const long GeneralPanel::ID_STATICTEXT_TITLE = wxNewId();
const long GeneralPanel::ID_STATICLINE_TITLE = wxNewId();
const long GeneralPanel::ID_STATICTEXT_TIMEOUT = wxNewId();
const long GeneralPanel::ID_RADIOBUTTON_TIMEOUT_OFF = wxNewId();
const long GeneralPanel::ID_RADIOBUTTON_TIMEOUT_SHORT = wxNewId();
const long GeneralPanel::ID_RADIOBUTTON_TIMEOUT_NORMAL = wxNewId();
const long GeneralPanel::ID_RADIOBUTTON_TIMEOUT_LONG = wxNewId();
const long GeneralPanel::ID_CHECKBOX_LOCK_LAUNCHER = wxNewId();
const long GeneralPanel::ID_CHECKBOX_TOOL = wxNewId();
const long GeneralPanel::ID_CHECKBOX_TOUCH = wxNewId();
const long GeneralPanel::ID_STATICTEXT_HOTKEY_SEPERATOR = wxNewId();
const long GeneralPanel::ID_STATICLINE_HOTKEY_SEPERATOR = wxNewId();
const long GeneralPanel::ID_CHECKBOX_GESTURE = wxNewId();
const long GeneralPanel::ID_BUTTON_EXCLUDE = wxNewId();
const long GeneralPanel::ID_CHOICE_GESTURE = wxNewId();
const long GeneralPanel::ID_STATICTEXT_SLIDE = wxNewId();
const long GeneralPanel::ID_STATICTEXT_SENSITIVE = wxNewId();
const long GeneralPanel::ID_CHOICE_SENSITIVE = wxNewId();
const long GeneralPanel::ID_CHECKBOX_HOTKEY = wxNewId();
const long GeneralPanel::ID_CHECKBOX_CTRL = wxNewId();
const long GeneralPanel::ID_CHECKBOX_SHIFT = wxNewId();
const long GeneralPanel::ID_CHECKBOX_ALT = wxNewId();
const long GeneralPanel::ID_CHECKBOX_WIN = wxNewId();
const long GeneralPanel::ID_STATICTEXT_KEY = wxNewId();
const long GeneralPanel::ID_CHOICE_KEY = wxNewId();
const long GeneralPanel::ID_STATICTEXT_MISC_SEPERATOR = wxNewId();
const long GeneralPanel::ID_STATICLINE_MISC_SEPERATOR = wxNewId();
const long GeneralPanel::ID_CHECKBOX_STARTUP = wxNewId();
const long GeneralPanel::ID_TEXTCTRL_DELAY = wxNewId();
const long GeneralPanel::ID_STATICTEXT_SECONDS = wxNewId();
const long GeneralPanel::ID_CHECKBOX_VERBOSE = wxNewId();
const long GeneralPanel::ID_CHECKBOX_UPDATE = wxNewId();
const long GeneralPanel::ID_CHECKBOX_UPDATE_PLUGIN = wxNewId();
const long GeneralPanel::ID_CHECKBOX_UPDATE_EXTRA = wxNewId();

// The listed boxes switch other controls on or off or guard the modifier rule. Controls absent
// from the table are simply read on saving.
wxBEGIN_EVENT_TABLE(GeneralPanel, wxPanel)
  EVT_BUTTON(ID_BUTTON_EXCLUDE, GeneralPanel::OnExcludeButtonClick)
  EVT_CHECKBOX(ID_CHECKBOX_GESTURE, GeneralPanel::OnGestureCheckBoxClick)
  EVT_CHECKBOX(ID_CHECKBOX_HOTKEY, GeneralPanel::OnHotkeyCheckBoxClick)
  EVT_CHECKBOX(ID_CHECKBOX_CTRL, GeneralPanel::OnCtrlCheckBoxClick)
  EVT_CHECKBOX(ID_CHECKBOX_SHIFT, GeneralPanel::OnShiftCheckBoxClick)
  EVT_CHECKBOX(ID_CHECKBOX_ALT, GeneralPanel::OnAltCheckBoxClick)
  EVT_CHECKBOX(ID_CHECKBOX_WIN, GeneralPanel::OnWinCheckBoxClick)
  EVT_CHECKBOX(ID_CHECKBOX_STARTUP, GeneralPanel::OnStartupCheckBoxClick)
  EVT_CHECKBOX(ID_CHECKBOX_UPDATE, GeneralPanel::OnUpdateCheckBoxClick)
wxEND_EVENT_TABLE()

namespace {

namespace General = CoreSettings::General;
namespace Hotkey = CoreSettings::Hotkey;

// Modifier bits of HotkeyType.
constexpr std::int32_t ALT = 1, CTRL = 2, SHIFT = 4, WIN = 8;
// CheckUpdate bits.
constexpr std::int32_t UPDATE_CORE = 1, UPDATE_PLUGINS = 2, UPDATE_EXTRA = 4;
// The upper limit in seconds, shared by the field's validator and DelayOf so that the two cannot
// drift apart. It is a long because both of them work with that type.
constexpr long LONGEST_DELAY = 60;

// GestureType is the index plus one, as 0 is kept for a disabled gesture: LMB + RMB is 1, XBUTTON2
// is 6. The order is thus part of the stored format, and the length is repeated as 6 where the
// table is used.
const char* const GESTURES[] = {wxTRANSLATE("LMB + RMB"), wxTRANSLATE("LMB"), wxTRANSLATE("MMB"),
                                wxTRANSLATE("RMB"), wxTRANSLATE("XBUTTON1"), wxTRANSLATE("XBUTTON2")};
// Stored by plain index, 0 to 2, without the shift that the gestures have. The length 3 is
// repeated in the constructor and in LoadSettings.
const char* const SENSITIVITIES[] = {wxTRANSLATE("Low"), wxTRANSLATE("Normal"), wxTRANSLATE("High")};
// The hotkey is stored as the key's text and not as an index, so entries may be moved or added
// freely. What must hold is that the setting's fallback key stays in the list, because
// LoadSettings relies on finding it.
const char* const KEYS[] = {
    wxTRANSLATE("A"), wxTRANSLATE("B"), wxTRANSLATE("C"), wxTRANSLATE("D"), wxTRANSLATE("E"), wxTRANSLATE("F"),
    wxTRANSLATE("G"), wxTRANSLATE("H"), wxTRANSLATE("I"), wxTRANSLATE("J"), wxTRANSLATE("K"), wxTRANSLATE("L"),
    wxTRANSLATE("M"), wxTRANSLATE("N"), wxTRANSLATE("O"), wxTRANSLATE("P"), wxTRANSLATE("Q"), wxTRANSLATE("R"),
    wxTRANSLATE("S"), wxTRANSLATE("T"), wxTRANSLATE("U"), wxTRANSLATE("V"), wxTRANSLATE("W"), wxTRANSLATE("X"),
    wxTRANSLATE("Y"), wxTRANSLATE("Z"), wxTRANSLATE("`"), wxTRANSLATE("1"), wxTRANSLATE("2"), wxTRANSLATE("3"),
    wxTRANSLATE("4"), wxTRANSLATE("5"), wxTRANSLATE("6"), wxTRANSLATE("7"), wxTRANSLATE("8"), wxTRANSLATE("9"),
    wxTRANSLATE("0"), wxTRANSLATE("-"), wxTRANSLATE("="), wxTRANSLATE("\\")};

// Looks the texts up at the moment of the call, in the language then active, and keeps their
// order. `count` must not exceed the length of the table.
wxArrayString Translated(const char* const* texts, std::size_t count) {
  wxArrayString entries;
  for (std::size_t n = 0; n < count; ++n) entries.Add(wxGetTranslation(texts[n]));
  return entries;
}

// Starts with no selection; the constructor picks one for each list right after creating it.
wxChoice* MakeChoice(wxWindow* parent, long id, const wxString& name, const wxArrayString& entries) {
  return new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, entries, 0, wxDefaultValidator, name);
}

// Unlike the helpers of the appearance page, these take labels that are already translated.
wxCheckBox* MakeCheckBox(wxWindow* parent, long id, const wxString& name, const wxString& label) {
  return new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
}

wxStaticText* MakeText(wxWindow* parent, long id, const wxString& name, const wxString& label) {
  return new wxStaticText(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, name);
}

// The leading decimal digits of `text`; none give 0. Kept within the
// delay the start-up entry accepts.
std::int32_t DelayOf(const wxString& text) {
  long value = 0;
  for (wxUniChar c : text) {
    if (c < '0' || c > '9') break;
    // Capping at every digit, not once at the end, keeps a long run of digits from overflowing.
    // "90" goes 9, then 90 cut to 60; "7s" stops at the s and gives 7; "600" stays at 60 after the
    // second digit.
    value = std::min(value * 10 + (c.GetValue() - '0'), LONGEST_DELAY);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

// Built on the first call and reused from then on. The entries are the raw texts of KEYS in the
// same order as the translated ones in key_, so an index in one is valid in the other.
const wxArrayString& GeneralPanel::KeyEntries() {
  static const wxArrayString entries = [] {
    wxArrayString keys;
    for (const char* key : KEYS) keys.Add(key);
    return keys;
  }();
  return entries;
}

// Creates the controls with usable defaults. LoadSettings, which also sets the enabled states, is
// expected to follow. The control pointers are dereferenced elsewhere without checks, so each must
// be created here.
GeneralPanel::GeneralPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "wxID_ANY") {
  auto* main = new wxBoxSizer(wxVERTICAL);
  prefs::AddTitle(this, main, ID_STATICTEXT_TITLE, ID_STATICLINE_TITLE, _("General Settings"),
                  wxALIGN_CENTRE_HORIZONTAL);

  auto* timeoutRow = new wxBoxSizer(wxHORIZONTAL);
  timeoutRow->Add(MakeText(this, ID_STATICTEXT_TIMEOUT, "ID_STATICTEXT_TIMEOUT", _("Long-press Timeout")), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, 5);
  timeoutRow->AddStretchSpacer(1);
  // Starts the radio group; the three buttons created after it without the flag belong to the same
  // group, which makes the order of creation matter.
  timeoutOff_ = new wxRadioButton(this, ID_RADIOBUTTON_TIMEOUT_OFF, _("Off"), wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP, wxDefaultValidator, "ID_RADIOBUTTON_TIMEOUT_OFF");
  timeoutShort_ = new wxRadioButton(this, ID_RADIOBUTTON_TIMEOUT_SHORT, _("Short"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, "ID_RADIOBUTTON_TIMEOUT_SHORT");
  timeoutNormal_ = new wxRadioButton(this, ID_RADIOBUTTON_TIMEOUT_NORMAL, _("Normal"), wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, "ID_RADIOBUTTON_TIMEOUT_NORMAL");
  timeoutLong_ = new wxRadioButton(this, ID_RADIOBUTTON_TIMEOUT_LONG, _("Long"), wxDefaultPosition, wxDefaultSize,
                                   0, wxDefaultValidator, "ID_RADIOBUTTON_TIMEOUT_LONG");
  // Normal is also what LoadSettings shows for a timeout it does not know.
  timeoutNormal_->SetValue(true);
  for (wxRadioButton* radio : {timeoutOff_, timeoutShort_, timeoutNormal_, timeoutLong_})
    timeoutRow->Add(radio, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  main->Add(timeoutRow, 0, wxTOP | wxLEFT | wxRIGHT | wxEXPAND, 5);

  auto* boxesRow = new wxBoxSizer(wxHORIZONTAL);
  lockLauncher_ = MakeCheckBox(this, ID_CHECKBOX_LOCK_LAUNCHER, "ID_CHECKBOX_LOCK_LAUNCHER", _("Lock Launcher"));
  lockLauncher_->SetToolTip(_("- Disable editing launcher items."));
  toolTips_ = MakeCheckBox(this, ID_CHECKBOX_TOOL, "ID_CHECKBOX_TOOL", _("Show Tooltips"));
  touch_ = MakeCheckBox(this, ID_CHECKBOX_TOUCH, "ID_CHECKBOX_TOUCH", _("Touch Friendly"));
  touch_->SetToolTip(_("- Provide better user experience for tablet devices."));
  for (wxCheckBox* box : {lockLauncher_, toolTips_, touch_}) boxesRow->Add(box, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  main->Add(boxesRow, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);

  main->Add(prefs::CaptionRow(this, ID_STATICTEXT_HOTKEY_SEPERATOR, "ID_STATICTEXT_HOTKEY_SEPERATOR",
                              ID_STATICLINE_HOTKEY_SEPERATOR, "ID_STATICLINE_HOTKEY_SEPERATOR", _("Hotkeys")),
            0, wxTOP | wxLEFT | wxRIGHT | wxEXPAND, 5);

  auto* gestureRow = new wxBoxSizer(wxHORIZONTAL);
  gesture_ = MakeCheckBox(this, ID_CHECKBOX_GESTURE, "ID_CHECKBOX_GESTURE", _("Enable Mouse Gesture"));
  gestureRow->Add(gesture_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  exclude_ = new wxButton(this, ID_BUTTON_EXCLUDE, _("&Exclusions..."), wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "ID_BUTTON_EXCLUDE");
  exclude_->SetToolTip(_("- Manage mouse gesture exclusions."));
  gestureRow->Add(exclude_, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
  main->Add(gestureRow, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);

  auto* gestureDetailRow = new wxBoxSizer(wxHORIZONTAL);
  // The 6 has to match the length of GESTURES.
  gestureButton_ = MakeChoice(this, ID_CHOICE_GESTURE, "ID_CHOICE_GESTURE", Translated(GESTURES, 6));
  // With an entry selected, ticking the gesture box at once gives a valid type, here 0 + 1 = 1.
  gestureButton_->SetSelection(0);
  gestureDetailRow->Add(gestureButton_, 0, wxTOP | wxBOTTOM | wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
  slide_ = MakeText(this, ID_STATICTEXT_SLIDE, "ID_STATICTEXT_SLIDE", _("+ Slide Down"));
  gestureDetailRow->Add(slide_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  gestureDetailRow->AddStretchSpacer(1);
  sensitiveText_ = MakeText(this, ID_STATICTEXT_SENSITIVE, "ID_STATICTEXT_SENSITIVE", _("Sensitive"));
  gestureDetailRow->Add(sensitiveText_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  sensitive_ = MakeChoice(this, ID_CHOICE_SENSITIVE, "ID_CHOICE_SENSITIVE", Translated(SENSITIVITIES, 3));
  // Index 1 is Normal.
  sensitive_->SetSelection(1);
  gestureDetailRow->Add(sensitive_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // The 20 pixel border, against 5 for the rows above, indents these controls under the box that
  // enables them.
  main->Add(gestureDetailRow, 0, wxLEFT | wxRIGHT | wxEXPAND, 20);

  auto* hotkeyRow = new wxBoxSizer(wxHORIZONTAL);
  hotkey_ = MakeCheckBox(this, ID_CHECKBOX_HOTKEY, "ID_CHECKBOX_HOTKEY", _("Enable Hotkey"));
  hotkeyRow->Add(hotkey_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  main->Add(hotkeyRow, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);

  auto* modifierRow = new wxBoxSizer(wxHORIZONTAL);
  ctrl_ = MakeCheckBox(this, ID_CHECKBOX_CTRL, "ID_CHECKBOX_CTRL", _("Ctrl"));
  shift_ = MakeCheckBox(this, ID_CHECKBOX_SHIFT, "ID_CHECKBOX_SHIFT", _("Shift"));
  alt_ = MakeCheckBox(this, ID_CHECKBOX_ALT, "ID_CHECKBOX_ALT", _("Alt"));
  win_ = MakeCheckBox(this, ID_CHECKBOX_WIN, "ID_CHECKBOX_WIN", _("Win"));
  for (wxCheckBox* box : {ctrl_, shift_, alt_, win_}) modifierRow->Add(box, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  modifierRow->AddStretchSpacer(1);
  keyText_ = MakeText(this, ID_STATICTEXT_KEY, "ID_STATICTEXT_KEY", _("+ Key"));
  modifierRow->Add(keyText_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // std::size follows the table, so adding a key to KEYS needs no change here.
  key_ = MakeChoice(this, ID_CHOICE_KEY, "ID_CHOICE_KEY", Translated(KEYS, std::size(KEYS)));
  key_->SetSelection(0);
  modifierRow->Add(key_, 2, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  main->Add(modifierRow, 0, wxLEFT | wxRIGHT | wxEXPAND, 20);

  main->Add(prefs::CaptionRow(this, ID_STATICTEXT_MISC_SEPERATOR, "ID_STATICTEXT_MISC_SEPERATOR",
                              ID_STATICLINE_MISC_SEPERATOR, "ID_STATICLINE_MISC_SEPERATOR", _("MISC.")),
            0, wxTOP | wxLEFT | wxRIGHT | wxEXPAND, 5);

  auto* startRow = new wxBoxSizer(wxHORIZONTAL);
  auto* startPart = new wxBoxSizer(wxHORIZONTAL);
  startup_ = MakeCheckBox(this, ID_CHECKBOX_STARTUP, "ID_CHECKBOX_STARTUP", _("Start with Windows, delay for"));
  startPart->Add(startup_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  wxIntegerValidator<long> delayRange;
  // The validator restricts what can be typed, but an empty field is still possible, and a loaded
  // value is not typed. DelayOf therefore limits the number again on saving.
  delayRange.SetRange(0, LONGEST_DELAY);
  delay_ = new wxTextCtrl(this, ID_TEXTCTRL_DELAY, "0", wxDefaultPosition, wxDefaultSize, 0, delayRange,
                          "ID_TEXTCTRL_DELAY");
  // Wide enough for a short number at the current scale; -1 leaves the height open.
  delay_->SetMinSize(wxSize(static_cast<int>(48 * HLV_FACTOR_SCALE), -1));
  hlv::platform::KeepFieldAsTallAsItsText(*delay_);
  startPart->Add(delay_, 0, wxALIGN_CENTER_VERTICAL, 0);
  startPart->Add(MakeText(this, ID_STATICTEXT_SECONDS, "ID_STATICTEXT_SECONDS", _("seconds")), 1,
                 wxALL | wxALIGN_CENTER_VERTICAL, 5);
  startRow->Add(startPart, 2, wxEXPAND, 0);
  verbose_ = MakeCheckBox(this, ID_CHECKBOX_VERBOSE, "ID_CHECKBOX_VERBOSE", _("Verbose Mode"));
  startRow->Add(verbose_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  main->Add(startRow, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);

  auto* updateRow = new wxBoxSizer(wxHORIZONTAL);
  update_ = MakeCheckBox(this, ID_CHECKBOX_UPDATE, "ID_CHECKBOX_UPDATE", _("Check for Updates"));
  updatePlugin_ = MakeCheckBox(this, ID_CHECKBOX_UPDATE_PLUGIN, "ID_CHECKBOX_UPDATE_PLUGIN", _("Plug-in Updates"));
  updateExtra_ = MakeCheckBox(this, ID_CHECKBOX_UPDATE_EXTRA, "ID_CHECKBOX_UPDATE_EXTRA", _("Available Plug-ins"));
  for (wxCheckBox* box : {update_, updatePlugin_, updateExtra_})
    updateRow->Add(box, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  main->Add(updateRow, 0, wxALL | wxEXPAND, 5);

  // The panel takes over the sizers here. Fit and SetSizeHints measure the finished content, so
  // they have to stay behind the last Add.
  SetSizer(main);
  main->Fit(this);
  main->SetSizeHints(this);
}

// Returns false without touching a control if there is no config. Values set from code raise no
// check box events, so the click handlers do not interfere while the page is being filled, and
// EnableControls has to be called explicitly at the end.
bool GeneralPanel::LoadSettings(IConfig* core) {
  if (!core) return false;
  const IConfig& config = *core;
  // 2 has no case of its own: it shares the default with unknown numbers, so a stored 9 also shows
  // as Normal.
  switch (General::PressTimeout.Read(config)) {
    case 0: timeoutOff_->SetValue(true); break;
    case 1: timeoutShort_->SetValue(true); break;
    case 3: timeoutLong_->SetValue(true); break;
    default: timeoutNormal_->SetValue(true);
  }
  lockLauncher_->SetValue(General::LockingMode.Read(config));
  toolTips_->SetValue(General::ToolTips.Read(config));
  touch_->SetValue(General::TouchFriendly.Read(config));

  const std::int32_t gestureType = Hotkey::GestureType.Read(config);
  // These three have no control on this page. They are kept in members for the exclusion dialog
  // and written back by SaveSettings.
  processDetect_ = Hotkey::ProcessDetect.Read(config);
  foregroundProcessOnly_ = Hotkey::ForegroundProcessOnly.Read(config);
  excludeProcess_ = Hotkey::ExcludeProcess.Read(config);
  gesture_->SetValue(gestureType != 0);
  // Value and fallback are both lowered by one to become list indexes, since 0 means off: a stored
  // 3 is index 2, MMB. For a disabled gesture the index is -1, which names no entry, so the
  // fallback's index is passed along too.
  gestureButton_->SetSelection(prefs::IndexIn(gestureType - 1, 6, Hotkey::GestureType.fallback - 1));
  // Comes after the box and the list are set, because GestureValue computes its result from them.
  gestureType_.Load(gestureType, GestureValue());

  const std::int32_t sensitivity = Hotkey::GestureSensitive.Read(config);
  sensitive_->SetSelection(prefs::IndexIn(sensitivity, 3, Hotkey::GestureSensitive.fallback));
  gestureSensitive_.Load(sensitivity, sensitive_->GetSelection());

  const std::int32_t hotkeyType = Hotkey::HotkeyType.Read(config);
  const wxString hotkeyChar = Hotkey::HotkeyChar.Read(config);
  // Any set bit counts as an enabled hotkey. A type of 6, for example, is CTRL 2 plus SHIFT 4, so
  // it ticks the hotkey box, Ctrl and Shift.
  hotkey_->SetValue(hotkeyType != 0);
  ctrl_->SetValue(hotkeyType & CTRL);
  shift_->SetValue(hotkeyType & SHIFT);
  alt_->SetValue(hotkeyType & ALT);
  win_->SetValue(hotkeyType & WIN);
  // HotkeyValue reads the five boxes just set, so this cannot move above them. Bits beyond the
  // four modifiers have no box, and then the stored and the shown number differ.
  hotkeyType_.Load(hotkeyType, HotkeyValue());
  // Matched against the untranslated entries, so the stored key does not
  // depend on the language the page is shown in.
  int keyIndex = KeyEntries().Index(hotkeyChar, false);
  // The first search ignores case, so a stored "q" finds "Q". An empty or unknown key ends up at
  // the fallback.
  if (keyIndex == wxNOT_FOUND) keyIndex = KeyEntries().Index(Hotkey::HotkeyChar.fallback);
  key_->SetSelection(keyIndex);
  // Passes the text as stored next to the entry shown, for instance "q" and "Q".
  hotkeyChar_.Load(hotkeyChar, KeyValue());

  startup_->SetValue(General::StartWithSystem.Read(config));
  // ChangeValue, unlike SetValue, sends no text event. The number is shown as stored; the limit is
  // applied in DelayOf when saving.
  delay_->ChangeValue(wxString::Format("%d", static_cast<int>(General::SystemStartDelay.Read(config))));
  // The state comes from the running program, not from `config`. The inner `core` hides the
  // parameter of the same name and is a different object. Without an instance the box stays as it
  // is.
  if (Core* core = Core::GetInstance()) verbose_->SetValue(core->IsVerboseMode());

  const std::int32_t checkUpdate = General::CheckUpdate.Read(config);
  // Each box mirrors one bit: a value of 5 ticks the first box and the one for available plug-ins,
  // but not plug-in updates.
  update_->SetValue(checkUpdate & UPDATE_CORE);
  updatePlugin_->SetValue(checkUpdate & UPDATE_PLUGINS);
  updateExtra_->SetValue(checkUpdate & UPDATE_EXTRA);
  // Needs the gesture, hotkey, start-up and update boxes in their final state, so it stays last.
  EnableControls();
  return true;
}

// Writes all settings of the page, even unchanged ones, and returns false for a null config.
// LoadSettings should have run before, since the exclusion members and the Held values are filled
// there.
bool GeneralPanel::SaveSettings(IConfig* core) {
  if (!core) return false;
  IConfig& config = *core;
  // Long is the starting assumption, and the other three buttons override it. The numbers are
  // those of the switch in LoadSettings.
  std::int32_t timeout = 3;
  if (timeoutOff_->GetValue()) timeout = 0;
  else if (timeoutShort_->GetValue()) timeout = 1;
  else if (timeoutNormal_->GetValue()) timeout = 2;
  General::PressTimeout.Write(config, timeout);
  General::LockingMode.Write(config, lockLauncher_->GetValue());
  General::ToolTips.Write(config, toolTips_->GetValue());
  General::TouchFriendly.Write(config, touch_->GetValue());
  Hotkey::GestureType.Write(config, gestureType_.Save(GestureValue()));
  // Written as the members hold them: as loaded, or as the exclusion dialog last returned them.
  Hotkey::ProcessDetect.Write(config, processDetect_);
  Hotkey::ForegroundProcessOnly.Write(config, foregroundProcessOnly_);
  Hotkey::ExcludeProcess.Write(config, excludeProcess_);
  Hotkey::GestureSensitive.Write(config, gestureSensitive_.Save(sensitive_->GetSelection()));
  Hotkey::HotkeyType.Write(config, hotkeyType_.Save(HotkeyValue()));
  Hotkey::HotkeyChar.Write(config, hotkeyChar_.Save(KeyValue()));
  General::StartWithSystem.Write(config, startup_->GetValue());
  General::SystemStartDelay.Write(config, DelayOf(delay_->GetValue()));
  // Applied to the running program at once rather than written to `config` here.
  if (Core* core = Core::GetInstance()) core->SetVerboseMode(verbose_->GetValue());
  // The two lower bits of choice are saved even while their boxes are greyed out. With the main
  // box off and plug-in updates ticked the result is 2, so that choice is still there when update
  // checks are turned on again.
  General::CheckUpdate.Write(config, (update_->GetValue() ? UPDATE_CORE : 0) |
                                         (updatePlugin_->GetValue() ? UPDATE_PLUGINS : 0) |
                                         (updateExtra_->GetValue() ? UPDATE_EXTRA : 0));
  return true;
}

// Index 1, LMB, gives 2, and an unticked box gives 0 whatever the list shows. This undoes the
// shift made in LoadSettings.
std::int32_t GeneralPanel::GestureValue() const {
  return gesture_->GetValue() ? gestureButton_->GetSelection() + 1 : 0;
}

// Ctrl and Alt together give 2 | 1 = 3. An enabled hotkey without a modifier would also give 0 and
// look like a disabled one, which is why the click handlers keep at least one modifier ticked.
std::int32_t GeneralPanel::HotkeyValue() const {
  if (!hotkey_->GetValue()) return 0;
  return (ctrl_->GetValue() ? CTRL : 0) | (shift_->GetValue() ? SHIFT : 0) | (alt_->GetValue() ? ALT : 0) |
         (win_->GetValue() ? WIN : 0);
}

// Returns the untranslated key text, so the stored setting is the same in every language. No
// selection gives an empty string, which also avoids indexing with -1.
wxString GeneralPanel::KeyValue() const {
  const int index = key_->GetSelection();
  return index == wxNOT_FOUND ? wxString() : KeyEntries()[static_cast<std::size_t>(index)];
}

// Derives the enabled states afresh from the four governing boxes, so it may be called at any time
// and repeatedly. Greyed controls keep their values, and saving still reads them.
void GeneralPanel::EnableControls() {
  const bool gesture = gesture_->GetValue();
  // The list type is spelled out because the elements are pointers to different control classes,
  // from which no common type would be deduced.
  for (wxWindow* control : std::initializer_list<wxWindow*>{slide_, gestureButton_, sensitiveText_, sensitive_, exclude_})
    control->Enable(gesture);
  const bool hotkey = hotkey_->GetValue();
  for (wxWindow* control : std::initializer_list<wxWindow*>{ctrl_, shift_, alt_, win_, keyText_, key_})
    control->Enable(hotkey);
  delay_->Enable(startup_->GetValue());
  updatePlugin_->Enable(update_->GetValue());
  updateExtra_->Enable(update_->GetValue());
}

void GeneralPanel::OnExcludeButtonClick(wxCommandEvent&) {
  GestureExclusionDialog dialog(this);
  // The dialog gets the current exclusions before it is shown, and the members take over its
  // result afterwards. They reach the config only when SaveSettings runs.
  dialog.SetExclusion(processDetect_, foregroundProcessOnly_, excludeProcess_);
  dialog.ShowModal();
  // Every way of closing keeps the edits: the dialog has no Cancel.
  dialog.GetExclusion(processDetect_, foregroundProcessOnly_, excludeProcess_);
}

void GeneralPanel::OnGestureCheckBoxClick(wxCommandEvent&) { EnableControls(); }

void GeneralPanel::OnHotkeyCheckBoxClick(wxCommandEvent&) {
  // After loading a disabled hotkey, a type of 0, no modifier is ticked. Ticking the hotkey box
  // then adds Ctrl, so HotkeyValue gives 2 instead of 0.
  if (!ctrl_->GetValue() && !shift_->GetValue() && !alt_->GetValue() && !win_->GetValue()) ctrl_->SetValue(true);
  EnableControls();
}

// Called after a modifier box has changed. If that cleared the last one, the same box is ticked
// again, so the click appears to have no effect. SetValue raises no event, so the handler is not
// entered a second time.
void GeneralPanel::KeepOneModifier(wxCheckBox* box) {
  if (!ctrl_->GetValue() && !shift_->GetValue() && !alt_->GetValue() && !win_->GetValue()) box->SetValue(true);
}

// Each handler passes its own box, the one just clicked, because that is the one to restore.
void GeneralPanel::OnCtrlCheckBoxClick(wxCommandEvent&) { KeepOneModifier(ctrl_); }
void GeneralPanel::OnShiftCheckBoxClick(wxCommandEvent&) { KeepOneModifier(shift_); }
void GeneralPanel::OnAltCheckBoxClick(wxCommandEvent&) { KeepOneModifier(alt_); }
void GeneralPanel::OnWinCheckBoxClick(wxCommandEvent&) { KeepOneModifier(win_); }
// Starting with the system governs the delay field, and the update box governs the two boxes
// beside it; EnableControls refreshes them all.
void GeneralPanel::OnStartupCheckBoxClick(wxCommandEvent&) { EnableControls(); }
void GeneralPanel::OnUpdateCheckBoxClick(wxCommandEvent&) { EnableControls(); }

}  // namespace Helvar
