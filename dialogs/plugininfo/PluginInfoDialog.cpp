/*
 * Builds and runs the modal window that describes one plug-in. The constructor creates the
 * controls with placeholder texts, and the static ShowPluginInfo then reads the plug-in's record,
 * replaces the placeholders through the setters, fits the window again and blocks until it is
 * closed. The setters write straight through the control pointers, so they need a fully
 * constructed dialog. The copy button takes the id back from its label and not from the record, so
 * whatever SetUUID last put there is what gets copied.
 */
#include "helvar/dialogs/PluginInfoDialog.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/hyperlink.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/preferences/DesktopLinks.h"
#include "helvar/ModalClaim.h"
#include "helvar/PluginManager.h"

// These ids are handed out at program start, in the order written here. They have to stay above
// the event table: it copies the value of ID_BUTTON_COPY when it is initialised, and statics of
// one source file are initialised from top to bottom.
const long PluginInfoDialog::ID_STATICTEXT_NAME = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_VERSION = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_MODULE_SECTION = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_MODULE = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_ORIGINAL_SECTION = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_ORIGINAL = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_AUTHOR_SECTION = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_AUTHOR = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_WEB_SECTION = wxNewId();
const long PluginInfoDialog::ID_HYPERLINKCTRL_WEB = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_MAIL_SECTION = wxNewId();
const long PluginInfoDialog::ID_HYPERLINKCTRL_MAIL = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_HLSVERSION_SECTION = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_HLSVERSION = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_UUID_SECTION = wxNewId();
const long PluginInfoDialog::ID_BUTTON_COPY = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_UUID = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_DESCRIP_SECTION = wxNewId();
const long PluginInfoDialog::ID_TEXTCTRL_DESCRIP = wxNewId();
const long PluginInfoDialog::ID_STATICTEXT_COMMENT_SECTION = wxNewId();
const long PluginInfoDialog::ID_TEXTCTRL_COMMENT = wxNewId();

wxBEGIN_EVENT_TABLE(PluginInfoDialog, wxDialog)
  EVT_BUTTON(ID_BUTTON_COPY, PluginInfoDialog::OnCopyButtonClick)
wxEND_EVENT_TABLE()

namespace {

// wxTRANSLATE only marks the text for the catalog tools and returns it unchanged. The actual
// lookup happens in Tr when a control is created, because no catalog is loaded yet while statics
// are initialised.
const char* const kNotAvailable = wxTRANSLATE("<N/A>");
// Lines the description and the comment show without scrolling.
constexpr int kBoxLines = 4;

// Looks in the "std" catalog alone; a text without a translation comes back as it was passed in.
wxString Tr(const char* text) { return wxGetTranslation(text, "std"); }

// A plug-in's own text looked up in every loaded catalog; the empty text
// stays empty (a catalog answers it with its header).
wxString TranslatedFromAnyCatalog(const wxString& text) { return text.empty() ? text : wxGetTranslation(text); }

// "1.2.3.4" shown as "1.2.3".
wxString FirstThreeNumbers(const wxString& version) { return version.BeforeLast('.'); }


}  // namespace

// The controls are children of the dialog, so wxWidgets destroys them with it and the member
// pointers own nothing. The order of creation is also the order in which Tab visits them.
PluginInfoDialog::PluginInfoDialog(wxWindow* parent) {
  // The last argument is the window's name, a plain string; the id is the second argument.
  Create(parent, wxID_ANY, Tr("Plug-in Information"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
         "wxID_ANY");
  // Each control's window name is its identifier's own name, so that tests
  // and tools find it.
  const auto text = [this](long id, const char* name, const char* label, long style = 0) {
    // Callers pass the untranslated source text, since the lookup is done here.
    return new wxStaticText(this, id, Tr(label), wxDefaultPosition, wxDefaultSize, style, name);
  };
  const auto link = [this](long id, const char* name) {
    // wxWidgets asserts when label and URL are both empty. The placeholder label satisfies it
    // until SetWebsite or SetMail supplies a real URL.
    return new wxHyperlinkCtrl(this, id, Tr(kNotAvailable), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxHL_CONTEXTMENU | wxHL_ALIGN_LEFT | wxBORDER_NONE, name);
  };
  // Room for a plug-in's few lines: at the toolkit's default height a
  // second line needs the scroll bar, which is then squeezed below its own
  // minimum (GTK complains at every layout) and hides the line.
  const auto box = [this](long id, const char* name) {
    auto* control = new wxTextCtrl(this, id, Tr(kNotAvailable), wxDefaultPosition, wxDefaultSize,
                                   wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, name);
    // Only the height is fixed; -1 leaves the minimum width to the control. With a character
    // height of 16, four lines need 64 pixels, and GetSizeFromTextSize adds what the control's
    // borders take.
    control->SetMinSize(wxSize(-1, control->GetSizeFromTextSize(0, kBoxLines * control->GetCharHeight()).y));
    return control;
  };

  auto* main = new wxBoxSizer(wxVERTICAL);
  StaticTextName = text(ID_STATICTEXT_NAME, "ID_STATICTEXT_NAME", kNotAvailable, wxALIGN_CENTRE);
  // Starting from the system font keeps the desktop's typeface; just size and weight change. The
  // font is set before the sizer measures the label, so the large text gets enough room.
  wxFont nameFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  nameFont.SetPointSize(18);
  nameFont.SetWeight(wxFONTWEIGHT_BOLD);
  StaticTextName->SetFont(nameFont);
  main->Add(StaticTextName, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_HORIZONTAL, 5);
  StaticTextVersion = text(ID_STATICTEXT_VERSION, "ID_STATICTEXT_VERSION", kNotAvailable);
  main->Add(StaticTextVersion, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);

  // Labels and values share the width 3 : 5.
  bool firstRow = true;
  const auto row = [&](wxWindow* label, wxWindow* value) {
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(label, 3, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    line->Add(value, 5, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // The first row alone gets a top border, which sets the table off from the version line.
    // Between rows, the 5 pixels around the controls are enough.
    main->Add(line, 0, wxLEFT | wxRIGHT | wxEXPAND | (firstRow ? wxTOP : 0), 5);
    firstRow = false;
  };
  StaticTextModuleSection = text(ID_STATICTEXT_MODULE_SECTION, "ID_STATICTEXT_MODULE_SECTION", "Module Name:");
  StaticTextModule = text(ID_STATICTEXT_MODULE, "ID_STATICTEXT_MODULE", kNotAvailable);
  row(StaticTextModuleSection, StaticTextModule);
  StaticTextOriginalSection =
      text(ID_STATICTEXT_ORIGINAL_SECTION, "ID_STATICTEXT_ORIGINAL_SECTION", "Original Name:");
  StaticTextOriginal = text(ID_STATICTEXT_ORIGINAL, "ID_STATICTEXT_ORIGINAL", kNotAvailable);
  row(StaticTextOriginalSection, StaticTextOriginal);
  StaticTextAuthorSection = text(ID_STATICTEXT_AUTHOR_SECTION, "ID_STATICTEXT_AUTHOR_SECTION", "Developer:");
  StaticTextAuthor = text(ID_STATICTEXT_AUTHOR, "ID_STATICTEXT_AUTHOR", kNotAvailable);
  row(StaticTextAuthorSection, StaticTextAuthor);
  StaticTextWebSection = text(ID_STATICTEXT_WEB_SECTION, "ID_STATICTEXT_WEB_SECTION", "Website:");
  HyperlinkCtrlWeb = link(ID_HYPERLINKCTRL_WEB, "ID_HYPERLINKCTRL_WEB");
  row(StaticTextWebSection, HyperlinkCtrlWeb);
  StaticTextMailSection = text(ID_STATICTEXT_MAIL_SECTION, "ID_STATICTEXT_MAIL_SECTION", "E-Mail:");
  HyperlinkCtrlMail = link(ID_HYPERLINKCTRL_MAIL, "ID_HYPERLINKCTRL_MAIL");
  row(StaticTextMailSection, HyperlinkCtrlMail);
  StaticTextHlsVersionSection =
      text(ID_STATICTEXT_HLSVERSION_SECTION, "ID_STATICTEXT_HLSVERSION_SECTION", "HlvSDK Version:");
  StaticTextHlsVersion = text(ID_STATICTEXT_HLSVERSION, "ID_STATICTEXT_HLSVERSION", kNotAvailable);
  row(StaticTextHlsVersionSection, StaticTextHlsVersion);

  auto* uidRow = new wxBoxSizer(wxHORIZONTAL);
  StaticTextUuidSection = text(ID_STATICTEXT_UUID_SECTION, "ID_STATICTEXT_UUID_SECTION", "UUID:");
  // Proportion 1 lets the label take the spare width, which pushes the copy button to the right
  // edge.
  uidRow->Add(StaticTextUuidSection, 1, wxALL | wxEXPAND, 5);
  ButtonCopy = new wxButton(this, ID_BUTTON_COPY, Tr("Copy to Clipboard"), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "ID_BUTTON_COPY");
  uidRow->Add(ButtonCopy, 0, wxALIGN_CENTER_VERTICAL, 0);
  main->Add(uidRow, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);
  // Without wxST_NO_AUTORESIZE the label would shrink to its text when SetUUID changes it, and the
  // id would no longer be centred in a frame of the full width.
  StaticTextUuid = text(ID_STATICTEXT_UUID, "ID_STATICTEXT_UUID", kNotAvailable,
                        wxALIGN_CENTRE | wxST_NO_AUTORESIZE | wxBORDER_SIMPLE);
  main->Add(StaticTextUuid, 0, wxALL | wxEXPAND, 5);

  // The caller chooses the outer borders through sides, so that the last group can add the margin
  // at the bottom of the window.
  const auto group = [&](wxStaticText* label, wxTextCtrl* value, int sides) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(label, 0, wxALL | wxEXPAND, 5);
    column->Add(value, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
    main->Add(column, 0, sides | wxEXPAND, 5);
  };
  StaticTextDescripSection = text(ID_STATICTEXT_DESCRIP_SECTION, "ID_STATICTEXT_DESCRIP_SECTION", "Description:");
  TextCtrlDescrip = box(ID_TEXTCTRL_DESCRIP, "ID_TEXTCTRL_DESCRIP");
  group(StaticTextDescripSection, TextCtrlDescrip, wxLEFT | wxRIGHT);
  StaticTextCommentSection = text(ID_STATICTEXT_COMMENT_SECTION, "ID_STATICTEXT_COMMENT_SECTION", "Comment:");
  TextCtrlComment = box(ID_TEXTCTRL_COMMENT, "ID_TEXTCTRL_COMMENT");
  group(StaticTextCommentSection, TextCtrlComment, wxLEFT | wxRIGHT | wxBOTTOM);
  TextCtrlComment->SetFocus();
  // It is given the dialog rather than the links, and both links exist by now.
  Helvar::prefs::OpenLinksWithDesktop(this);

  // The dialog owns the sizer from here on. The size fitted to the placeholders becomes the
  // minimum; ShowPluginInfo fits once more when the real texts are in.
  SetSizer(main);
  main->Fit(this);
  main->SetSizeHints(this);
  Centre(wxBOTH);
}

PluginInfoDialog::~PluginInfoDialog() = default;

// Returns after the user has closed the window. The dialog lives on the stack, so nothing may keep
// a pointer to it beyond this call. A null parent is accepted.
void PluginInfoDialog::ShowPluginInfo(wxWindow* parent, Helvar::Plugin& plugin) {
  Helvar::PluginInfo info;
  Helvar::PluginManager::GetPluginInfo(&plugin, info);
  PluginInfoDialog dialog(parent);
  // While it runs, the launcher does not pop up over it.
  Helvar::ModalClaim claim(&dialog);
  // The name appears twice: translated in the heading, and as stored under "Original Name".
  dialog.SetPluginName(TranslatedFromAnyCatalog(info.name));
  dialog.SetVersion(FirstThreeNumbers(info.version));
  dialog.SetModuleName(info.modulePath);
  dialog.SetOriginName(info.name);
  dialog.SetAuthor(info.author);
  dialog.SetWebsite(info.website);
  dialog.SetMail(info.mail);
  dialog.SetSDKVersion(FirstThreeNumbers(info.sdk));
  dialog.SetUUID(info.id);
  dialog.SetDescrip(TranslatedFromAnyCatalog(info.description));
  // The box labelled "Comment" is filled from the record's origin field.
  dialog.SetComment(TranslatedFromAnyCatalog(info.origin));
  // The constructor measured the placeholders, so longer texts would be cut without this second
  // fit.
  dialog.Fit();
  dialog.ShowModal();
}

// SetLabelText escapes ampersands, where SetLabel would read them as shortcut marks: "Ann & Bo" is
// stored as "Ann && Bo" and displayed as written. An empty text replaces the placeholder with a
// blank line.
void PluginInfoDialog::SetPluginName(const wxString& text) { StaticTextName->SetLabelText(text); }
void PluginInfoDialog::SetVersion(const wxString& text) { StaticTextVersion->SetLabelText(text); }
void PluginInfoDialog::SetModuleName(const wxString& text) { StaticTextModule->SetLabelText(text); }
void PluginInfoDialog::SetOriginName(const wxString& text) { StaticTextOriginal->SetLabelText(text); }
void PluginInfoDialog::SetAuthor(const wxString& text) { StaticTextAuthor->SetLabelText(text); }

void PluginInfoDialog::SetWebsite(const wxString& text) {
  HyperlinkCtrlWeb->SetLabel(text);
  HyperlinkCtrlWeb->SetURL(text);
}

void PluginInfoDialog::SetMail(const wxString& text) {
  HyperlinkCtrlMail->SetLabel(text);
  HyperlinkCtrlMail->SetURL("mailto:" + text);
}

void PluginInfoDialog::SetSDKVersion(const wxString& text) { StaticTextHlsVersion->SetLabelText(text); }
void PluginInfoDialog::SetUUID(const wxString& text) { StaticTextUuid->SetLabelText(text); }
// Text controls have no shortcut marks, so the value needs no escaping here.
void PluginInfoDialog::SetDescrip(const wxString& text) { TextCtrlDescrip->SetValue(text); }
void PluginInfoDialog::SetComment(const wxString& text) { TextCtrlComment->SetValue(text); }

// If the clipboard can't be opened, the click has no effect and the user is not told.
void PluginInfoDialog::OnCopyButtonClick(wxCommandEvent&) {
  if (!wxTheClipboard->Open()) return;
  // Selects the clipboard that the Paste command uses, not the X11 selection pasted with the
  // middle button.
  wxTheClipboard->UsePrimarySelection(false);
  // The clipboard takes ownership of the data object, so it must not be deleted here. GetLabel
  // would return escaped ampersands doubled, but an id of hex digits and hyphens has none.
  wxTheClipboard->SetData(new wxTextDataObject(StaticTextUuid->GetLabel()));
  // The id stays pasteable after the program ends where a clipboard
  // manager runs.
  wxTheClipboard->Flush();
  wxTheClipboard->Close();
}
