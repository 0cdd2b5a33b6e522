/*
 * Builds the plug-in page as one string: a fixed head, one list item per row in the order given,
 * and a fixed tail. Names and links go through the same escaping before they are joined in.
 */
#include "host/PluginPage.h"

#include <wx/filename.h>

namespace Helvar {

namespace {

// Works in a single pass over the source, so the "&" of an inserted entity is not escaped again:
// "a<b" becomes "a&lt;b".
wxString Escaped(const wxString& text) {
  wxString escaped;
  escaped.reserve(text.length());
  for (wxUniChar c : text) {
    switch (c.GetValue()) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

wxString PluginDocumentPage(const wxVector<PluginDocInfo>& rows) {
  wxString page =
      "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>\n"
      "<body style=\"margin:0;\">\n<ul>\n";
  if (rows.empty()) page += "<li>&lt;N/A&gt;</li>\n";
  for (const PluginDocInfo& row : rows) {
    if (row.path.empty()) {
      page += "<li>" + Escaped(row.name) + "</li>\n";
    } else {
      page += "<li><a href=\"" + Escaped(wxFileName::FileNameToURL(wxFileName(row.path))) + "\" target=\"_blank\">" +
              Escaped(row.name) + "</a></li>\n";
    }
  }
  return page + "</ul>\n</body>\n</html>";
}

}  // namespace Helvar
