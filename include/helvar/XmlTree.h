#pragma once
// The one parse of every XML document that comes from outside the program
// (settings, layouts, downloads): in one call into a wxWidgets XML tree,
// with bounds on its depth and size. A tree is freed recursively, so a
// document nested deep enough would overflow the stack when it is deleted.
#include <cstddef>
#include <string>

#include <wx/string.h>

#include "helvar/helvar_export.h"

class wxXmlDocument;
class wxXmlNode;

namespace Helvar {

struct XmlBounds {
  int deepestElement;
  std::size_t largestDocument;
};

// No real settings file comes near these: "configuration", "config",
// "property", "value" is four levels deep and a few kilobytes long.
inline constexpr XmlBounds kSettingsXmlBounds{64, 16u << 20};
// Layouts and downloaded documents: a sub-menu costs two levels, so
// sub-menus some five hundred deep still read.
inline constexpr XmlBounds kDocumentXmlBounds{1024, 16u << 20};

struct XmlParseFailure {
  bool tooDeep = false;
  bool tooLarge = false;
  wxString reason;  // the parser's own words when the syntax is wrong
  int line = 0;
};

// The root element of `bytes`, owned by the caller; null when the document
// does not parse or passes a bound, and then `failure` says why.
//
// What a save with indentation adds is not read as content, so that a
// document saved and read again reads as it was: whitespace-only text
// between nodes is dropped, and so is the whitespace from the last line
// break on of a text that a node follows (text mixed with elements). Text
// of blanks alone in its element, without a line break, is kept. Comments,
// CDATA sections and processing instructions inside the root element are
// kept so that saving writes them back.
HELVAR_EXPORT wxXmlNode* ParseXmlTree(const std::string& bytes, const XmlBounds& bounds, XmlParseFailure& failure);

// The same, into `document` (its old tree freed); false when nothing parsed,
// and then `document` is left as it was.
HELVAR_EXPORT bool ParseXmlDocument(const std::string& bytes, const XmlBounds& bounds, wxXmlDocument& document,
                                    XmlParseFailure& failure);

}  // namespace Helvar
