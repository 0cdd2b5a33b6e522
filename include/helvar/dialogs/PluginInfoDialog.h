/*
 * Shows one plug-in's details in a modal window and returns control to the caller when the user
 * closes it. The one public entry is a static method, and the constructor is private, so the
 * caller never holds a dialog object. Data goes one way, from the plug-in through text-only
 * setters into the controls.
 */
#pragma once
// The modal "Plug-in Information" dialog: everything a plug-in's record says,
// with links for its web site and mail address and a button that copies its
// id. Callers use only ShowPluginInfo.
#include <wx/dialog.h>

#include "helvar/helvar_export.h"

// The members are only pointers, so these declarations are enough here; code that uses the
// controls must include their wxWidgets headers.
class wxHyperlinkCtrl;
class wxStaticText;
class wxTextCtrl;

namespace Helvar {
class Plugin;
}

class HELVAR_EXPORT PluginInfoDialog : public wxDialog {
 public:
  // Builds, fills and runs the dialog; returns once it is closed.
  static void ShowPluginInfo(wxWindow* parent, Helvar::Plugin& plugin);

 protected:
  // Declared without values, so each id needs a definition in one source file, and code that sees
  // only this header can't use one as a case label.
  static const long ID_STATICTEXT_NAME;
  static const long ID_STATICTEXT_VERSION;
  static const long ID_STATICTEXT_MODULE_SECTION;
  static const long ID_STATICTEXT_MODULE;
  static const long ID_STATICTEXT_ORIGINAL_SECTION;
  static const long ID_STATICTEXT_ORIGINAL;
  static const long ID_STATICTEXT_AUTHOR_SECTION;
  static const long ID_STATICTEXT_AUTHOR;
  static const long ID_STATICTEXT_WEB_SECTION;
  static const long ID_HYPERLINKCTRL_WEB;
  static const long ID_STATICTEXT_MAIL_SECTION;
  static const long ID_HYPERLINKCTRL_MAIL;
  static const long ID_STATICTEXT_HLSVERSION_SECTION;
  static const long ID_STATICTEXT_HLSVERSION;
  static const long ID_STATICTEXT_UUID_SECTION;
  static const long ID_BUTTON_COPY;
  static const long ID_STATICTEXT_UUID;
  static const long ID_STATICTEXT_DESCRIP_SECTION;
  static const long ID_TEXTCTRL_DESCRIP;
  static const long ID_STATICTEXT_COMMENT_SECTION;
  static const long ID_TEXTCTRL_COMMENT;

 private:
  // With the destructor private too, outside code can neither put a dialog on its stack nor delete
  // one through this type.
  explicit PluginInfoDialog(wxWindow* parent);
  ~PluginInfoDialog() override;

  // These setters take finished text, so a value held in another form, such as a number, must be
  // converted before the call.
  void SetPluginName(const wxString& text);
  void SetVersion(const wxString& text);
  void SetModuleName(const wxString& text);
  void SetOriginName(const wxString& text);
  void SetAuthor(const wxString& text);
  void SetWebsite(const wxString& text);
  void SetMail(const wxString& text);
  void SetSDKVersion(const wxString& text);
  void SetUUID(const wxString& text);
  void SetDescrip(const wxString& text);
  void SetComment(const wxString& text);

  void OnCopyButtonClick(wxCommandEvent& event);

  // These pointers have no initial value, so the constructor must set them before a setter runs.
  // wxWidgets deletes child windows with their parent, so they need no delete of their own.
  wxStaticText* StaticTextHlsVersion;
  wxStaticText* StaticTextMailSection;
  wxStaticText* StaticTextAuthorSection;
  wxStaticText* StaticTextUuidSection;
  wxStaticText* StaticTextUuid;
  wxStaticText* StaticTextAuthor;
  wxButton* ButtonCopy;
  wxStaticText* StaticTextName;
  wxStaticText* StaticTextOriginal;
  wxStaticText* StaticTextOriginalSection;
  wxStaticText* StaticTextDescripSection;
  wxHyperlinkCtrl* HyperlinkCtrlMail;
  wxStaticText* StaticTextVersion;
  wxStaticText* StaticTextHlsVersionSection;
  wxHyperlinkCtrl* HyperlinkCtrlWeb;
  wxStaticText* StaticTextWebSection;
  wxTextCtrl* TextCtrlComment;
  wxStaticText* StaticTextCommentSection;
  wxStaticText* StaticTextModule;
  wxStaticText* StaticTextModuleSection;
  wxTextCtrl* TextCtrlDescrip;

  wxDECLARE_EVENT_TABLE();
};
