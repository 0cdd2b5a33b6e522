/*
 * Builds new `item` elements from text or a path, and writes the action part of an item. Text is
 * tried as a URL, then as a mail address, and otherwise becomes a bare name; a path becomes a
 * folder or a file action. The new items have no parent, so the caller owns them.
 * PrivateSetActionNode serves both builders and also WriteItemSettings.
 */
#include "helvar/api/ItemFormat.h"

#include <wx/filefn.h>

namespace Helvar {

using namespace ItemNode;

namespace {

constexpr std::int32_t kWebAction = 4;
constexpr std::int32_t kFileAction = 2;

wxXmlNode* NewItem(const wxString& name) {
  auto* item = new wxXmlNode(wxXML_ELEMENT_NODE, NODE::ITEM);
  AppendTextChild(*item, NODE::NAME, name, wxXML_TEXT_NODE);
  return item;
}

// "Name <user@host>": the address between the last "<" and the last ">",
// with an at sign between them.
bool SplitMailAddress(const wxString& text, wxString& name, wxString& address) {
  const size_t open = text.rfind('<');
  const size_t close = text.rfind('>');
  // In "a > b < c@d" the last ">" stands before the last "<", so it is no address.
  if (open == wxString::npos || close == wxString::npos || close < open) return false;
  const size_t at = text.find('@', open + 1);
  if (at == wxString::npos || at > close) return false;
  address = text.substr(open + 1, close - open - 1);
  // With nothing before "<", the address doubles as the name. Otherwise the name keeps its
  // trailing blank, as in "Name ".
  name = open == 0 ? address : text.substr(0, open);
  return true;
}

}  // namespace

wxXmlNode* CreateItemNodeFromText(const wxString& text) {
  const size_t scheme = text.find("://");
  if (scheme != wxString::npos) {
    const wxString rest = text.substr(scheme + 3);
    wxXmlNode* item = NewItem(rest.substr(0, rest.find('/')));
    PrivateSetActionNode(kWebAction, 0, text, *item);
    return item;
  }
  wxString name, address;
  if (SplitMailAddress(text, name, address)) {
    wxXmlNode* item = NewItem(name);
    PrivateSetActionNode(kWebAction, 0, "mailto:" + address, *item);
    return item;
  }
  return NewItem(text);
}

wxXmlNode* CreateItemNodeFromPath(const wxString& path) {
  // Both separators count on every platform. A path ending in one, such as "C:\Games\", gets an
  // empty name.
  const size_t cut = path.find_last_of("/\\");
  wxXmlNode* item = NewItem(cut == wxString::npos ? path : path.substr(cut + 1));
  // The disk is asked at this moment; a path that does not exist becomes a file action.
  if (wxDirExists(path)) {
    AppendTextChild(*item, NODE::TYPE, "2", wxXML_TEXT_NODE);
    wxXmlNode* folder = FindOrCreateChild(*item, NODE::FOLDER);
    AppendTextChild(*folder, NODE::PATH, path, wxXML_TEXT_NODE);
  } else {
    PrivateSetActionNode(kFileAction, 0, path, *item);
  }
  return item;
}

void PrivateSetActionNode(std::int32_t type, std::uint32_t extra, const wxString& command, wxXmlNode& item) {
  if (type == 0) {
    RemoveChildren(item, NODE::ACTION);
    return;
  }
  wxXmlNode* action = FindOrCreateChild(item, NODE::ACTION);
  SetChildText(*action, NODE::TYPE, wxString::Format("%d", type), true, wxXML_TEXT_NODE);
  // An empty command or a zero extra creates no child, but it does overwrite one that already
  // holds a value.
  SetChildText(*action, NODE::COMMAND, command, !command.empty(), wxXML_CDATA_SECTION_NODE);
  SetChildText(*action, NODE::EXTRA, wxString::Format("%u", extra), extra != 0, wxXML_TEXT_NODE);
}

}  // namespace Helvar
