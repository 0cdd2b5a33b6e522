/*
 * Reads and writes a DataInfo as child elements of an XML node, one element per field. Loading
 * goes through the Read helpers, which change a field only when its element exists, so the
 * caller's values act as defaults. Saving goes through WriteText, which updates elements in place
 * and leaves unrelated children alone.
 */
#include <wx/xml/xml.h>

#include <climits>

#include "XmlText.h"
#include "helvar/Utils.h"

namespace Helvar {

namespace {

// Looks at direct children only and returns the first match, so later duplicates are ignored by
// reading and writing alike.
const wxXmlNode* FindChild(const wxXmlNode* node, const wxString& name) {
  for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name) return child;
  return nullptr;
}

wxXmlNode* FindChild(wxXmlNode* node, const wxString& name) {
  return const_cast<wxXmlNode*>(FindChild(static_cast<const wxXmlNode*>(node), name));
}

bool ReadText(const wxXmlNode* node, const wxString& name, wxString& text) {
  const wxXmlNode* child = FindChild(node, name);
  if (!child) return false;
  text = child->GetNodeContent();
  return true;
}

void ReadUid(const wxXmlNode* node, const wxString& name, UID& id) {
  wxString text;
  if (ReadText(node, name, text)) UidFromString(text.wc_str(), id);  // text that does not parse leaves the nil id
}

// Unsigned fields are written in signed decimal, so both "-2147483648" and
// "2147483648" read as 0x80000000.
void ReadU32(const wxXmlNode* node, const wxString& name, std::uint32_t& value) {
  wxString text;
  long long number = 0;
  if (ReadText(node, name, text) && text.ToLongLong(&number, 10) && number >= INT_MIN && number <= UINT_MAX)
    value = static_cast<std::uint32_t>(number);
}

void ReadI32(const wxXmlNode* node, const wxString& name, std::int32_t& value) {
  wxString text;
  long long number = 0;
  // Text that is not a whole number, or is out of range such as "2147483648", leaves the value as
  // it was.
  if (ReadText(node, name, text) && text.ToLongLong(&number, 10) && number >= INT_MIN && number <= INT_MAX)
    value = static_cast<std::int32_t>(number);
}

// Puts `text` into the first child element `name`: into its first child
// node, else a new text node; a missing element is added. With `optional`,
// an empty text creates nothing.
void WriteText(wxXmlNode* node, const wxString& name, const wxString& text, bool optional) {
  const wxString stored = ToXmlText(text);
  wxXmlNode* element = FindChild(node, name);
  if (element && element->GetChildren()) {
    // Comes before the optional check, so an empty text still overwrites old content; otherwise a
    // cleared unit would return on the next load.
    element->GetChildren()->SetContent(stored);
    return;
  }
  if (optional && stored.empty()) return;
  if (!element) {
    element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    // The parent node owns the new element from here on and frees it with the tree.
    node->AddChild(element);
  }
  element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), stored));
}

wxString UidText(const UID& id) { return wxString(UidToString(id)); }

}  // namespace

void Utils::LoadDataInfo(const wxXmlNode* node, DataInfo& info) {
  if (!node) return;
  ReadUid(node, "source", info.source);
  ReadUid(node, "data", info.data);
  ReadU32(node, "value", info.value);
  ReadU32(node, "mode", info.mode);
  ReadI32(node, "interval", info.interval);
  ReadText(node, "update", info.update);
  ReadText(node, "invoke", info.invoke);
  ReadText(node, "unit", info.unit);
  ReadText(node, "suffix", info.suffix);
}

void Utils::SaveDataInfo(const DataInfo& info, wxXmlNode* node) {
  if (!node) return;
  WriteText(node, "source", UidText(info.source), false);
  WriteText(node, "data", UidText(info.data), false);
  // The cast gives the signed form: 0xFFFFFFFF is written as "-1", which ReadU32 turns back into
  // 0xFFFFFFFF.
  WriteText(node, "value", wxString::Format("%d", static_cast<std::int32_t>(info.value)), false);
  WriteText(node, "mode", wxString::Format("%d", static_cast<std::int32_t>(info.mode)), false);
  WriteText(node, "interval", wxString::Format("%d", info.interval), false);
  // The text fields are optional: an empty one adds no element.
  WriteText(node, "update", info.update, true);
  WriteText(node, "invoke", info.invoke, true);
  WriteText(node, "unit", info.unit, true);
  WriteText(node, "suffix", info.suffix, true);
}

}  // namespace Helvar
