/*
 * Carries an item's values from its element into ItemSettings and back. Reading leaves the element
 * as it is and picks up folder, action and panel values whatever the type. Writing checks the
 * namespace name first, then stores name, icons and type, and removes the parts the chosen type
 * does not use. In both directions the icons belong to the item itself or, with a namespace given,
 * to that namespace's child element.
 */
#include "itemformat/ItemSettings.h"

#include "helvar/api/ItemFormat.h"

namespace Helvar {

using namespace ItemNode;

namespace {

// Passes create as true, so an empty text still leaves an element behind.
void SetValue(wxXmlNode& parent, const wxString& name, const wxString& text) {
  SetChildText(parent, name, text, true, wxXML_TEXT_NODE);
}

wxString Decimal(std::int32_t value) { return wxString::Format("%d", value); }
wxString Unsigned(std::uint32_t value) { return wxString::Format("%u", value); }

// Reads `name` into `value` only when the child exists.
template <typename T, typename Convert>
void ReadPresent(const wxXmlNode& parent, const wxString& name, T& value, Convert convert) {
  if (const wxXmlNode* child = FindChild(parent, name)) value = convert(Text(child));
}

// Lets ReadPresent take plain text through the same convert step as the numbers.
wxString AsText(const wxString& text) { return text; }

}  // namespace

ItemSettings ReadItemSettings(const wxXmlNode& item, const wxString& ns) {
  ItemSettings settings;
  settings.name = ChildText(item, NODE::NAME);
  const wxXmlNode* source = &item;
  if (!ns.empty()) {
    const wxXmlNode* namespaces = FindChild(item, NODE::NAMESPACE);
    // A missing namespace gives a null source and so empty icon paths; the item's own icons are
    // not used instead.
    source = namespaces ? FindChild(*namespaces, ns) : nullptr;
  }
  if (const wxXmlNode* icon = source ? FindChild(*source, NODE::ICON) : nullptr) {
    settings.normal = ChildText(*icon, NODE::NORMAL);
    settings.hover = ChildText(*icon, NODE::HOVER);
    settings.press = ChildText(*icon, NODE::PRESS);
  }
  const std::uint32_t type = ToUInt32(ChildText(item, NODE::TYPE));
  // Missing or unreadable text gives 0, and a number above FOLDER, such as 7, becomes ACTION.
  settings.type = type <= ITEM_TYPE::FOLDER ? type : ITEM_TYPE::ACTION;
  if (const wxXmlNode* folder = FindChild(item, NODE::FOLDER)) {
    ReadPresent(*folder, NODE::PATH, settings.folderPath, AsText);
    ReadPresent(*folder, NODE::EXTRA, settings.folderExtra, ToUInt32);
  }
  if (const wxXmlNode* action = FindChild(item, NODE::ACTION)) {
    ReadPresent(*action, NODE::TYPE, settings.actionType, ToInt32);
    ReadPresent(*action, NODE::COMMAND, settings.actionCommand, AsText);
    ReadPresent(*action, NODE::EXTRA, settings.actionExtra, ToUInt32);
  }
  if (const wxXmlNode* panel = FindChild(item, NODE::PANEL)) {
    ReadPresent(*panel, NODE::TYPE, settings.panelType, ToInt32);
    ReadPresent(*panel, NODE::DESCRIP, settings.panelText, AsText);
    ReadPresent(*panel, NODE::IMAGE, settings.panelImage, AsText);
  }
  return settings;
}

bool WriteItemSettings(const ItemSettings& settings, const wxString& ns, wxXmlNode& item) {
  // This has to come before the first write, since nothing below is undone.
  if (!ns.empty() && !IsElementName(ns)) return false;
  SetValue(item, NODE::NAME, settings.name);

  wxXmlNode* container = &item;
  if (!ns.empty()) container = FindOrCreateChild(*FindOrCreateChild(item, NODE::NAMESPACE), ns);
  // One path is enough to write all three elements, the others empty. With none, `icon` goes, but
  // the namespace elements created above stay.
  if (!settings.normal.empty() || !settings.hover.empty() || !settings.press.empty()) {
    wxXmlNode* icon = FindOrCreateChild(*container, NODE::ICON);
    SetValue(*icon, NODE::NORMAL, settings.normal);
    SetValue(*icon, NODE::HOVER, settings.hover);
    SetValue(*icon, NODE::PRESS, settings.press);
  } else {
    RemoveChildren(*container, NODE::ICON);
  }

  SetValue(item, NODE::TYPE, Unsigned(settings.type));
  // An action type of 0 removes the action here too.
  if (settings.type == ITEM_TYPE::ACTION)
    PrivateSetActionNode(settings.actionType, settings.actionExtra, settings.actionCommand, item);
  else
    RemoveChildren(item, NODE::ACTION);
  // Leaving the sub-menu type deletes `menu` with every item nested in it.
  if (settings.type != ITEM_TYPE::SUB_MENU) RemoveChildren(item, NODE::MENU);
  if (settings.type == ITEM_TYPE::FOLDER) {
    wxXmlNode* folder = FindOrCreateChild(item, NODE::FOLDER);
    SetValue(*folder, NODE::PATH, settings.folderPath);
    SetValue(*folder, NODE::EXTRA, Unsigned(settings.folderExtra));
  } else {
    RemoveChildren(item, NODE::FOLDER);
  }
  // An action item has no panel, whatever panelType says.
  if (settings.panelType == 0 || settings.type == ITEM_TYPE::ACTION) {
    RemoveChildren(item, NODE::PANEL);
  } else {
    wxXmlNode* panel = FindOrCreateChild(item, NODE::PANEL);
    SetValue(*panel, NODE::TYPE, Decimal(settings.panelType));
    SetValue(*panel, NODE::DESCRIP, settings.panelText);
    SetValue(*panel, NODE::IMAGE, settings.panelImage);
  }
  return true;
}

}  // namespace Helvar
