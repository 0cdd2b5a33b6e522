#include "helvar/api/ItemFormat.h"

namespace Helvar {

using namespace ItemNode;

namespace {

// An item's icons come from its own `icon`, or from the one kept for the
// namespace; none when either level is missing.
const wxXmlNode* IconSource(const wxXmlNode& item, const wxString& ns) {
  if (ns.empty()) return &item;
  const wxXmlNode* namespaces = FindChild(item, NODE::NAMESPACE);
  return namespaces ? FindChild(*namespaces, ns) : nullptr;
}

std::uint32_t ReadType(wxXmlNode& item) {
  if (const wxXmlNode* type = FindChild(item, NODE::TYPE)) {
    const std::uint32_t value = ToUInt32(Text(type));
    return value <= ITEM_TYPE::FOLDER ? value : ITEM_TYPE::ACTION;
  }
  if (FindChild(item, NODE::MENU)) {
    AppendTextChild(item, NODE::TYPE, "1", wxXML_TEXT_NODE);
    return ITEM_TYPE::SUB_MENU;
  }
  return ITEM_TYPE::ACTION;
}

// The older form kept the path as the folder's own text; it becomes a
// `path` child so that the element is written in the current form.
void ReadFolder(wxXmlNode& folder, ItemValues& values) {
  if (!FindChild(folder, NODE::PATH) && !Text(&folder).empty()) {
    values.folder = Text(&folder);
    for (wxXmlNode* child = folder.GetChildren(); child;) {
      wxXmlNode* next = child->GetNext();
      if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE) {
        folder.RemoveChild(child);
        delete child;
      }
      child = next;
    }
    AppendTextChild(folder, NODE::PATH, values.folder, wxXML_TEXT_NODE);
  } else {
    values.folder = ChildText(folder, NODE::PATH);
  }
  values.extra = ToUInt32(ChildText(folder, NODE::EXTRA));
}

}  // namespace

bool ReadItemElement(wxXmlNode* item, const wxString& ns, ItemValues& values) {
  if (!item || item->GetType() != wxXML_ELEMENT_NODE || item->GetName() != NODE::ITEM) return false;
  ItemValues read;
  read.type = ReadType(*item);
  read.name = ChildText(*item, NODE::NAME);
  if (const wxXmlNode* source = IconSource(*item, ns)) {
    if (const wxXmlNode* icon = FindChild(*source, NODE::ICON)) {
      read.normal = ChildText(*icon, NODE::NORMAL);
      read.hover = ChildText(*icon, NODE::HOVER);
      read.press = ChildText(*icon, NODE::PRESS);
    }
  }
  if (read.type == ITEM_TYPE::FOLDER) {
    if (wxXmlNode* folder = FindChild(*item, NODE::FOLDER)) ReadFolder(*folder, read);
  } else if (read.type == ITEM_TYPE::ACTION) {
    if (const wxXmlNode* action = FindChild(*item, NODE::ACTION)) {
      read.action = ToInt32(ChildText(*action, NODE::TYPE));
      read.extra = ToUInt32(ChildText(*action, NODE::EXTRA));
      read.command = ChildText(*action, NODE::COMMAND);
    }
  }
  values = read;
  return true;
}

}  // namespace Helvar
