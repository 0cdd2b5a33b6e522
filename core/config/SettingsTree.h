#pragma once
// Parsing a settings document in one call into a wxWidgets XML tree, with a
// bound on its depth: a tree is freed recursively, so a document nested
// deep enough would overflow the stack when it is deleted.
#include <cstddef>
#include <string>

#include <wx/string.h>

class wxXmlNode;

namespace Helvar::config {

// Bounds no real settings file comes near: "configuration", "config",
// "property", "value" is four levels deep and a few kilobytes long.
inline constexpr int kDeepestSettingsElement = 64;
inline constexpr std::size_t kLargestSettingsFile = 16u << 20;

struct ParseFailure {
  bool tooDeep = false;
  wxString reason;  // the parser's own words when the syntax is wrong
  int line = 0;
};

// The root element of `bytes`, owned by the caller; null when the document
// does not parse or nests elements deeper than kDeepestSettingsElement, and
// then `failure` says why. Whitespace-only text between elements is dropped;
// comments, CDATA sections and processing instructions inside the root
// element are kept so that saving writes them back.
wxXmlNode* ParseSettingsTree(const std::string& bytes, ParseFailure& failure);

}  // namespace Helvar::config
