/*
 * Supplies the element and number helpers on which item reading and writing rest. Lookups see
 * direct children only and take the first match. Every text write goes through SetText, which
 * cleans the value and splits CDATA where needed, and Text joins the pieces again. Nodes added to
 * a parent belong to it. The number readers answer 0 for text they cannot take, so a caller cannot
 * tell that from a real 0.
 */
#include <limits>

#include "XmlText.h"
#include "helvar/api/ItemFormat.h"

namespace Helvar {
namespace ItemNode {

namespace {

bool IsText(const wxXmlNode* node) {
  return node->GetType() == wxXML_TEXT_NODE || node->GetType() == wxXML_CDATA_SECTION_NODE;
}

// The ranges are those XML allows at the start of a name, less the colon, which would mark a
// namespace prefix.
bool IsNameStart(wxUniChar::value_type c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(wxUniChar::value_type c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The digits of a decimal number with surrounding blanks allowed; false for
// anything else or a value beyond `limit`.
bool ParseDigits(const wxString& digits, unsigned long long limit, unsigned long long& value) {
  // Blanks are refused here, so callers trim the text first.
  if (digits.empty()) return false;
  value = 0;
  for (wxUniChar c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c.GetValue() - '0');
    // Checking after each digit keeps the product far from overflow: value never passes a 32-bit
    // limit before the next multiplication by ten.
    if (value > limit) return false;
  }
  return true;
}

wxString Trimmed(const wxString& text) {
  wxString trimmed(text);
  trimmed.Trim(true).Trim(false);
  return trimmed;
}

}  // namespace

wxXmlNode* FindChild(const wxXmlNode& parent, const wxString& name) {
  for (wxXmlNode* child = parent.GetChildren(); child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name) return child;
  return nullptr;
}

wxString Text(const wxXmlNode* element) {
  wxString text;
  // A null element reads as empty text, which lets ChildText pass on a failed search unchecked.
  if (!element) return text;
  for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext())
    if (IsText(child)) text += child->GetContent();
  return text;
}

wxString ChildText(const wxXmlNode& parent, const wxString& name) { return Text(FindChild(parent, name)); }

wxXmlNode* FindOrCreateChild(wxXmlNode& parent, const wxString& name) {
  if (wxXmlNode* child = FindChild(parent, name)) return child;
  auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, name);
  parent.AddChild(child);
  return child;
}

wxXmlNode* AppendTextChild(wxXmlNode& parent, const wxString& name, const wxString& text, wxXmlNodeType kind) {
  auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, name);
  SetText(*child, text, kind);
  parent.AddChild(child);
  return child;
}

void SetChildText(wxXmlNode& parent, const wxString& name, const wxString& text, bool create,
                  wxXmlNodeType kind) {
  wxXmlNode* child = FindChild(parent, name);
  if (!child) {
    if (create) AppendTextChild(parent, name, text, kind);
    return;
  }
  // Without create, an element with no content is left alone, but one holding a value is
  // overwritten. That is how an old extra of 2 becomes 0 while a missing one stays missing.
  if (!child->GetChildren() && !create) return;
  SetText(*child, text, kind);
}

void RemoveChildren(wxXmlNode& parent, const wxString& name) {
  // RemoveChild only detaches the node, so it must be deleted as well. The search starts afresh
  // each round because the found node is gone.
  while (wxXmlNode* child = FindChild(parent, name)) {
    parent.RemoveChild(child);
    delete child;
  }
}

void SetText(wxXmlNode& element, const wxString& text, wxXmlNodeType kind) {
  // The value goes where the old one stood, in the old one's kind.
  wxXmlNode* before = nullptr;
  // Once the first text node is met, `before` stops moving, so elements after the old text stay
  // after the new. With children x, "old", y the value lands between x and y.
  bool found = false;
  for (wxXmlNode* child = element.GetChildren(); child;) {
    // Taken now because the child may be deleted below.
    wxXmlNode* next = child->GetNext();
    if (IsText(child)) {
      if (!found) kind = child->GetType();
      found = true;
      element.RemoveChild(child);
      delete child;
    } else if (!found) {
      before = child;
    }
    child = next;
  }
  const wxString clean = ToXmlText(text);
  // A parser reads a carriage return inside a section as a line feed; only
  // escaped text carries one.
  if (clean.find('\r') != wxString::npos) kind = wxXML_TEXT_NODE;
  wxArrayString pieces;
  if (kind == wxXML_CDATA_SECTION_NODE) {
    // A section ends at the first "]]>", so such a value is cut after "]]"
    // and goes on in the next section.
    size_t start = 0;
    // For "a]]>b" the marker is at 1, so the first piece is "a]]" and start becomes 3. The search
    // from ">" finds nothing more, and ">b" is the last piece.
    for (size_t end = clean.find("]]>"); end != wxString::npos; end = clean.find("]]>", start)) {
      pieces.push_back(clean.substr(start, end + 2 - start));
      start = end + 2;
    }
    // Runs for an empty value too, which leaves one empty section.
    pieces.push_back(clean.substr(start));
  } else {
    kind = wxXML_TEXT_NODE;
    pieces.push_back(clean);
  }
  for (const wxString& piece : pieces) {
    auto* node = new wxXmlNode(kind, wxString(), piece);
    if (before)
      element.InsertChildAfter(node, before);
    else if (element.GetChildren())
      element.InsertChild(node, element.GetChildren());
    else
      element.AddChild(node);
    // Each piece follows the one before it, which keeps a split value in order.
    before = node;
  }
}

bool IsElementName(const wxString& name) {
  if (name.empty()) return false;
  wxString::const_iterator it = name.begin();
  if (!IsNameStart((*it).GetValue())) return false;
  for (++it; it != name.end(); ++it)
    if (!IsNameChar((*it).GetValue())) return false;
  return true;
}

std::int32_t ToInt32(const wxString& text) {
  wxString digits = Trimmed(text);
  bool negative = false;
  if (digits.StartsWith("-") || digits.StartsWith("+")) {
    negative = digits[0] == '-';
    digits.erase(0, 1);
  }
  // The negative side reaches one further: "-2147483648" is accepted, while "2147483648" gives 0.
  // Negation is done in 64 bits so that this lowest value does not overflow.
  const unsigned long long limit =
      negative ? 1ULL + std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::max();
  unsigned long long value = 0;
  if (!ParseDigits(digits, limit, value)) return 0;
  return negative ? static_cast<std::int32_t>(-static_cast<long long>(value)) : static_cast<std::int32_t>(value);
}

std::uint32_t ToUInt32(const wxString& text) {
  unsigned long long value = 0;
  // No sign is taken off here, so "+3" and "-1" both give 0.
  if (!ParseDigits(Trimmed(text), std::numeric_limits<std::uint32_t>::max(), value)) return 0;
  return static_cast<std::uint32_t>(value);
}

}  // namespace ItemNode
}  // namespace Helvar
