#pragma once
// Page 5: a picture, what the program is, the host's name and version and
// the makers' credit and links. Reads and writes no settings.
#include <wx/panel.h>

namespace Helvar {

class AboutPanel : public wxPanel {
 public:
  explicit AboutPanel(wxWindow* parent);

  static const long ID_STATICTEXT_TITLE;
  static const long ID_STATICLINE_TITLE;
  static const long ID_STATICBITMAP_ABOUT;
  static const long ID_STATICTEXT_DESCRIP;
  static const long ID_STATICTEXT_INFO;
  static const long ID_STATICLINE_INFO;
  static const long ID_STATICTEXT_NAME;
  static const long ID_STATICTEXT_PROGRAM;
  static const long ID_STATICTEXT_VERSION_TITLE;
  static const long ID_STATICTEXT_VERSION;
  static const long ID_STATICTEXT_DEVELOPER_TITLE;
  static const long ID_STATICTEXT_DEVELOPER;
  static const long ID_STATICTEXT_EMAIL_TITLE;
  static const long ID_HYPERLINKCTRL_EMAIL;
  static const long ID_STATICTEXT_WEBSITE_TITLE;
  static const long ID_HYPERLINKCTRL_WEBSITE;

 private:
  wxDECLARE_EVENT_TABLE();
};

}  // namespace Helvar
