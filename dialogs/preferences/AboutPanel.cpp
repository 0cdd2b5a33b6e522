/*
 * Builds a read-only page in one pass: the constructor stacks a title, a picture, a description
 * and caption/value rows in a vertical sizer, and nothing changes them afterwards. Two small
 * helpers keep the rows alike, one making named labels and the other setting a caption beside its
 * value. The program's name and version come from host macros, the remaining text from the
 * translation catalog. The two links raise hyperlink events that climb to the panel, where a
 * handler bound at the end of the constructor takes them.
 */
#include "dialogs/preferences/AboutPanel.h"

#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "dialogs/preferences/DesktopLinks.h"
#include "dialogs/preferences/PageParts.h"
#include "helvar/Core.h"
#include "helvar/Utils.h"
#include "helvar/dialogs/ScaledImage.h"

namespace Helvar {

// wxNewId hands these out while the program starts, so the numbers are not compile-time constants
// and cannot serve as case labels or be stored between runs.
const long AboutPanel::ID_STATICTEXT_TITLE = wxNewId();
const long AboutPanel::ID_STATICLINE_TITLE = wxNewId();
const long AboutPanel::ID_STATICBITMAP_ABOUT = wxNewId();
const long AboutPanel::ID_STATICTEXT_DESCRIP = wxNewId();
const long AboutPanel::ID_STATICTEXT_INFO = wxNewId();
const long AboutPanel::ID_STATICLINE_INFO = wxNewId();
const long AboutPanel::ID_STATICTEXT_NAME = wxNewId();
const long AboutPanel::ID_STATICTEXT_PROGRAM = wxNewId();
const long AboutPanel::ID_STATICTEXT_VERSION_TITLE = wxNewId();
const long AboutPanel::ID_STATICTEXT_VERSION = wxNewId();
const long AboutPanel::ID_STATICTEXT_DEVELOPER_TITLE = wxNewId();
const long AboutPanel::ID_STATICTEXT_DEVELOPER = wxNewId();
const long AboutPanel::ID_STATICTEXT_EMAIL_TITLE = wxNewId();
const long AboutPanel::ID_HYPERLINKCTRL_EMAIL = wxNewId();
const long AboutPanel::ID_STATICTEXT_WEBSITE_TITLE = wxNewId();
const long AboutPanel::ID_HYPERLINKCTRL_WEBSITE = wxNewId();

// The table is empty because the page's one handler, for hyperlinks, is attached with Bind through
// OpenLinksWithDesktop.
wxBEGIN_EVENT_TABLE(AboutPanel, wxPanel)
wxEND_EVENT_TABLE()

namespace {

constexpr int ALL = wxALL | wxALIGN_CENTER_VERTICAL;

// The `name` is the window name, used to find a control and never shown. The parent owns the new
// label and destroys it.
wxStaticText* Text(wxWindow* parent, long id, const char* name, const wxString& text, long style = 0) {
  return new wxStaticText(parent, id, text, wxDefaultPosition, wxDefaultSize, style, name);
}

// A caption and its value on one row.
wxSizer* InfoRow(wxWindow* caption, wxWindow* value) {
  // Proportions 1 and 2 give the caption a third of the row and the value two thirds, about 100
  // and 200 of 300 pixels, so the rows line up with each other. The returned sizer has no owner
  // until the caller adds it to another one.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(caption, 1, ALL, 5);
  row->Add(value, 2, ALL, 5);
  return row;
}

}  // namespace

// The order of the Add calls is the order on the page, from top to bottom. Controls are children
// of the panel, while the sizers only arrange them.
AboutPanel::AboutPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "wxID_ANY") {
  auto* main = new wxBoxSizer(wxVERTICAL);
  prefs::AddTitle(this, main, ID_STATICTEXT_TITLE, ID_STATICLINE_TITLE, _("About ZAQ Utils"));

  // The instance is checked first, so the page can also be built while no Utils object exists; the
  // folder is then an empty string.
  const wxString folder = Utils::GetInstance() ? Utils::GetInstance()->GetAppPath() : wxString();
  wxImage picture;
  // A missing picture leaves the place empty.
  UI::LoadImageQuietly(picture, folder + "/Images/etc/about.png", wxBITMAP_TYPE_PNG);
  // A wxBitmap must not be made from an image that failed to load, hence the IsOk test and the
  // empty bitmap in its place.
  main->Add(new wxStaticBitmap(this, ID_STATICBITMAP_ABOUT, picture.IsOk() ? wxBitmap(picture) : wxBitmap(),
                               wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "ID_STATICBITMAP_ABOUT"),
            0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  // Proportion 1 lets the description take the spare height, while the rows added below with 0
  // keep their natural height. The joined literals form one catalog key, so changing a single word
  // here loses the existing translations of the whole text.
  main->Add(Text(this, ID_STATICTEXT_DESCRIP, "ID_STATICTEXT_DESCRIP",
                 _("ZAQ Utils is a themed launcher for your desktop with a variety of powerful utilities.\n"
                   "Its pluggable architecture allows you, the developer, to add any kind of plug-ins to the core "
                   "program.\n"
                   "Its name stands for the three keys under your left hand: everything close at hand.")),
            1, wxALL | wxEXPAND, 5);

  main->Add(prefs::CaptionRow(this, ID_STATICTEXT_INFO, "ID_STATICTEXT_INFO", ID_STATICLINE_INFO,
                              "ID_STATICLINE_INFO", _("Information")),
            0, wxEXPAND, 0);
  // The label starts empty and gets the host's name in a separate step, without passing through
  // the translation macro.
  auto* program = Text(this, ID_STATICTEXT_PROGRAM, "ID_STATICTEXT_PROGRAM", wxEmptyString, wxALIGN_RIGHT);
  program->SetLabel(HOST_STR_NAME);
  main->Add(InfoRow(Text(this, ID_STATICTEXT_NAME, "ID_STATICTEXT_NAME", _("Program Name:")), program), 0, wxEXPAND,
            0);
  auto* version = Text(this, ID_STATICTEXT_VERSION, "ID_STATICTEXT_VERSION", wxEmptyString, wxALIGN_RIGHT);
  version->SetLabel(HOST_VER_NAME);
  main->Add(InfoRow(Text(this, ID_STATICTEXT_VERSION_TITLE, "ID_STATICTEXT_VERSION_TITLE", _("Version:")), version),
            0, wxEXPAND, 0);
  main->Add(InfoRow(Text(this, ID_STATICTEXT_DEVELOPER_TITLE, "ID_STATICTEXT_DEVELOPER_TITLE", _("Developer:")),
                    Text(this, ID_STATICTEXT_DEVELOPER, "ID_STATICTEXT_DEVELOPER", _("The ZAQ Utils developers"))),
            0, wxEXPAND, 0);
  // The address is looked up once and used for both the visible text and the mailto target, so a
  // translated address cannot make the two disagree.
  const wxString mail = _("developers@zaq-utils.invalid");
  main->Add(InfoRow(Text(this, ID_STATICTEXT_EMAIL_TITLE, "ID_STATICTEXT_EMAIL_TITLE", _("E-Mail:")),
                    new wxHyperlinkCtrl(this, ID_HYPERLINKCTRL_EMAIL, mail, "mailto:" + mail, wxDefaultPosition,
                                        wxDefaultSize, wxHL_DEFAULT_STYLE, "ID_HYPERLINKCTRL_EMAIL")),
            0, wxEXPAND, 0);
  // Visible text and target differ here: the label shows the short site address, the click leads
  // to a page below it. Each is its own catalog entry and has to be translated separately.
  const wxString site = _("https://zaq-utils.invalid/");
  main->Add(InfoRow(Text(this, ID_STATICTEXT_WEBSITE_TITLE, "ID_STATICTEXT_WEBSITE_TITLE", _("Website:")),
                    new wxHyperlinkCtrl(this, ID_HYPERLINKCTRL_WEBSITE, site,
                                        _("https://zaq-utils.invalid/post/develop/zaq-utils/"), wxDefaultPosition,
                                        wxDefaultSize, wxHL_DEFAULT_STYLE, "ID_HYPERLINKCTRL_WEBSITE")),
            0, wxEXPAND, 0);

  // Hyperlink events are command events and propagate to the parent, so one handler on the panel
  // serves both links.
  prefs::OpenLinksWithDesktop(this);
  // SetSizer passes ownership of the whole sizer tree to the panel. Fit and SetSizeHints come
  // after the last Add, because they measure the content as it stands and make that the size and
  // the minimum size.
  SetSizer(main);
  main->Fit(this);
  main->SetSizeHints(this);
}

}  // namespace Helvar
