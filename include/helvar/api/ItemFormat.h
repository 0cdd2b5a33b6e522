#pragma once
// The launcher-item element format that every layout reader and writer
// shares: element names, reading an `item` element (with the rewrites that
// bring older forms up to date), the routines that edit an element's
// children, and new item elements made from dropped or typed data.
//
// Values are the text of child elements; no attribute is read or written.
// Everything written goes through the sanitising writers below, so that no
// edit can leave a layout that fails to parse.
#include <cstdint>

#include <wx/string.h>
#include <wx/xml/xml.h>

#include "helvar/api/hlv1api_export.h"

namespace Helvar {

namespace NODE {
HLV1API_EXPORT extern const wxString MENU;
HLV1API_EXPORT extern const wxString ITEM;
HLV1API_EXPORT extern const wxString TYPE;
HLV1API_EXPORT extern const wxString NAME;
HLV1API_EXPORT extern const wxString ICON;
HLV1API_EXPORT extern const wxString NORMAL;
HLV1API_EXPORT extern const wxString HOVER;
HLV1API_EXPORT extern const wxString PRESS;
HLV1API_EXPORT extern const wxString ACTION;
HLV1API_EXPORT extern const wxString COMMAND;
HLV1API_EXPORT extern const wxString EXTRA;
HLV1API_EXPORT extern const wxString FOLDER;
HLV1API_EXPORT extern const wxString PATH;
HLV1API_EXPORT extern const wxString PANEL;
HLV1API_EXPORT extern const wxString DESCRIP;
HLV1API_EXPORT extern const wxString IMAGE;
HLV1API_EXPORT extern const wxString NAMESPACE;
// Reserved: nothing reads or writes it, so it survives every edit.
HLV1API_EXPORT extern const wxString CLASS;
}  // namespace NODE

namespace ITEM_TYPE {
constexpr std::uint32_t ACTION = 0;
constexpr std::uint32_t SUB_MENU = 1;
constexpr std::uint32_t FOLDER = 2;
}  // namespace ITEM_TYPE

namespace ACTION_EXTRA {
constexpr std::uint32_t CONFIRM = 0x1;
constexpr std::uint32_t KEEP_LAUNCHER = 0x2;
}  // namespace ACTION_EXTRA

namespace FOLDER_EXTRA {
constexpr std::uint32_t SHELL_ICONS = 0x100;
constexpr std::uint32_t SHOW_EXTENSION = 0x200;
}  // namespace FOLDER_EXTRA

// What an item reads from its element.
struct ItemValues {
  std::uint32_t type = ITEM_TYPE::ACTION;
  wxString name;
  wxString normal, hover, press;  // icon paths
  wxString folder;                // folder items only
  std::int32_t action = 0;        // action items only
  wxString command;               // action items only
  std::uint32_t extra = 0;        // the action's or the folder's flags
};

// Reads an `item` element for the namespace `ns` (empty: the item's own
// `icon`). Brings the element up to date on the way: a `menu` without
// `type` gains `type` "1" as its last child, an old `folder` holding its
// path as text gets a `path` child instead. False, with `values` and the
// element untouched, for a null element or one not named "item".
HLV1API_EXPORT bool ReadItemElement(wxXmlNode* item, const wxString& ns, ItemValues& values);

// Item elements from data, new and detached (the caller owns them).
// "scheme://host/..." → caption "host", a web action with the whole text;
// "Name <a@b>" → caption "Name ", "mailto:a@b"; anything else → the text as
// caption and no action.
HLV1API_EXPORT wxXmlNode* CreateItemNodeFromText(const wxString& text);
// The caption is the part after the last "/" or "\"; a folder becomes a
// folder item, anything else a file action.
HLV1API_EXPORT wxXmlNode* CreateItemNodeFromPath(const wxString& path);

// Writes the action of an item element: type 0 removes every `action`;
// otherwise `action` gets `type`, `command` (created only when not empty)
// and `extra` (created only when not 0); existing children are overwritten.
HLV1API_EXPORT void PrivateSetActionNode(std::int32_t type, std::uint32_t extra, const wxString& command,
                                         wxXmlNode& item);

// The routines every writer of the format uses. Names compare exactly and
// only element children count.
namespace ItemNode {

// The first child element named `name`, or null.
HLV1API_EXPORT wxXmlNode* FindChild(const wxXmlNode& parent, const wxString& name);
// The text of an element: its text and CDATA children joined (a writer
// splits a value that holds "]]>" across two sections). Empty for null.
HLV1API_EXPORT wxString Text(const wxXmlNode* element);
// The text of the first child element named `name`; empty when missing.
HLV1API_EXPORT wxString ChildText(const wxXmlNode& parent, const wxString& name);
// The first child element named `name`, appended empty when missing.
HLV1API_EXPORT wxXmlNode* FindOrCreateChild(wxXmlNode& parent, const wxString& name);
// Appends an element `name` holding `text` as text or CDATA.
HLV1API_EXPORT wxXmlNode* AppendTextChild(wxXmlNode& parent, const wxString& name, const wxString& text,
                                          wxXmlNodeType kind);
// Sets the text of the first child named `name`. A missing child, or a
// child without text, is given one only when `create` is set. An existing
// text keeps its kind.
HLV1API_EXPORT void SetChildText(wxXmlNode& parent, const wxString& name, const wxString& text, bool create,
                                 wxXmlNodeType kind);
// Unlinks and deletes every child element named `name`.
HLV1API_EXPORT void RemoveChildren(wxXmlNode& parent, const wxString& name);
// Replaces the text and CDATA children of `element` by `text`, made safe
// for XML 1.0 (forbidden characters replaced, "]]>" split across sections).
HLV1API_EXPORT void SetText(wxXmlNode& element, const wxString& text, wxXmlNodeType kind);
// True when `name` can stand as an element name (an XML name without ":").
HLV1API_EXPORT bool IsElementName(const wxString& name);

// Decimal readers with 32-bit meaning: text that does not parse, or a
// value outside the type, reads as 0.
HLV1API_EXPORT std::int32_t ToInt32(const wxString& text);
HLV1API_EXPORT std::uint32_t ToUInt32(const wxString& text);

}  // namespace ItemNode

}  // namespace Helvar
