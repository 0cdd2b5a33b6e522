/*
 * Declares a settings page that exchanges its values with an IConfig through a load and a save
 * call, both of which report success as a bool. Most of the state lives in the child widgets; the
 * exclusion values sit in plain fields, and three numbers and a string are kept in prefs::Held
 * objects beside their controls. Clicks reach the private handlers through the event table.
 */
#pragma once
// Page 0: long press, launcher lock, tool tips, touch mode, the mouse
// gesture and its exclusions, the hotkey, start-up with the session,
// verbose logging and update checks ("core.xml", General and Hotkey).
#include <wx/arrstr.h>
#include <wx/panel.h>

#include "dialogs/preferences/PageParts.h"

// Pointers and references need no more than these names, which spares includers the full widget
// headers. wxArrayString and prefs::Held are members by value, so their headers must be included.
class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace Helvar {

class IConfig;

class GeneralPanel : public wxPanel {
 public:
  explicit GeneralPanel(wxWindow* parent);

  bool LoadSettings(IConfig* core);
  // Into the configuration in memory; the frame writes the file. Sets the
  // verbose marker at once.
  bool SaveSettings(IConfig* core);
  void EnableControls();

  // The untranslated key entries, in choice order.
  static const wxArrayString& KeyEntries();

  // Declared without values, so other source files cannot use these ids as case labels or other
  // constant expressions; compare them at run time.
  static const long ID_STATICTEXT_TITLE;
  static const long ID_STATICLINE_TITLE;
  static const long ID_STATICTEXT_TIMEOUT;
  static const long ID_RADIOBUTTON_TIMEOUT_OFF;
  static const long ID_RADIOBUTTON_TIMEOUT_SHORT;
  static const long ID_RADIOBUTTON_TIMEOUT_NORMAL;
  static const long ID_RADIOBUTTON_TIMEOUT_LONG;
  static const long ID_CHECKBOX_LOCK_LAUNCHER;
  static const long ID_CHECKBOX_TOOL;
  static const long ID_CHECKBOX_TOUCH;
  static const long ID_STATICTEXT_HOTKEY_SEPERATOR;
  static const long ID_STATICLINE_HOTKEY_SEPERATOR;
  static const long ID_CHECKBOX_GESTURE;
  static const long ID_BUTTON_EXCLUDE;
  static const long ID_CHOICE_GESTURE;
  static const long ID_STATICTEXT_SLIDE;
  static const long ID_STATICTEXT_SENSITIVE;
  static const long ID_CHOICE_SENSITIVE;
  static const long ID_CHECKBOX_HOTKEY;
  static const long ID_CHECKBOX_CTRL;
  static const long ID_CHECKBOX_SHIFT;
  static const long ID_CHECKBOX_ALT;
  static const long ID_CHECKBOX_WIN;
  static const long ID_STATICTEXT_KEY;
  static const long ID_CHOICE_KEY;
  static const long ID_STATICTEXT_MISC_SEPERATOR;
  static const long ID_STATICLINE_MISC_SEPERATOR;
  static const long ID_CHECKBOX_STARTUP;
  static const long ID_TEXTCTRL_DELAY;
  static const long ID_STATICTEXT_SECONDS;
  static const long ID_CHECKBOX_VERBOSE;
  static const long ID_CHECKBOX_UPDATE;
  static const long ID_CHECKBOX_UPDATE_PLUGIN;
  static const long ID_CHECKBOX_UPDATE_EXTRA;

 private:
  void OnExcludeButtonClick(wxCommandEvent& event);
  void OnGestureCheckBoxClick(wxCommandEvent& event);
  void OnHotkeyCheckBoxClick(wxCommandEvent& event);
  void OnCtrlCheckBoxClick(wxCommandEvent& event);
  void OnShiftCheckBoxClick(wxCommandEvent& event);
  void OnAltCheckBoxClick(wxCommandEvent& event);
  void OnWinCheckBoxClick(wxCommandEvent& event);
  void OnStartupCheckBoxClick(wxCommandEvent& event);
  void OnUpdateCheckBoxClick(wxCommandEvent& event);

  // The last ticked modifier cannot be cleared: `box` is ticked again.
  void KeepOneModifier(wxCheckBox* box);
  std::int32_t GestureValue() const;
  std::int32_t HotkeyValue() const;
  wxString KeyValue() const;

  // Plain pointers with no default: each must be set before a handler or a load or save reads it.
  // wxWidgets destroys child windows along with their parent, so widgets created as children of
  // the panel must not be deleted here.
  wxRadioButton* timeoutOff_;
  wxRadioButton* timeoutShort_;
  wxRadioButton* timeoutNormal_;
  wxRadioButton* timeoutLong_;
  wxCheckBox* lockLauncher_;
  wxCheckBox* toolTips_;
  wxCheckBox* touch_;
  wxCheckBox* gesture_;
  wxButton* exclude_;
  wxChoice* gestureButton_;
  wxStaticText* slide_;
  wxStaticText* sensitiveText_;
  wxChoice* sensitive_;
  wxCheckBox* hotkey_;
  wxCheckBox* ctrl_;
  wxCheckBox* shift_;
  wxCheckBox* alt_;
  wxCheckBox* win_;
  wxStaticText* keyText_;
  wxChoice* key_;
  wxCheckBox* startup_;
  wxTextCtrl* delay_;
  wxCheckBox* verbose_;
  wxCheckBox* update_;
  wxCheckBox* updatePlugin_;
  wxCheckBox* updateExtra_;

  // The same three values, in the same order, that GestureExclusionDialog takes in SetExclusion
  // and hands back from GetExclusion. They start as no detection, foreground only and no names.
  bool processDetect_ = false;
  bool foregroundProcessOnly_ = true;
  wxArrayString excludeProcess_;

  // GraphicPanel.cpp shows how a Held is used: Load takes the stored value and what the control
  // shows for it, Save takes what the control shows later and yields the value to write.
  prefs::Held<std::int32_t> gestureType_;
  prefs::Held<std::int32_t> gestureSensitive_;
  prefs::Held<std::int32_t> hotkeyType_;
  prefs::Held<wxString> hotkeyChar_;

  // Stays last, because the macro changes the access level for whatever follows it. It also needs
  // a matching wxBEGIN_EVENT_TABLE in one source file.
  wxDECLARE_EVENT_TABLE();
};

}  // namespace Helvar
