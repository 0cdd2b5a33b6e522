#include "helvar/XmlTree.h"

#include <expat.h>
#include <wx/xml/xml.h>

#include <memory>
#include <vector>

namespace Helvar {

namespace {

wxString FromUtf8(const char* text, std::size_t length = std::string::npos) { return wxString::FromUTF8(text, length); }

constexpr char kWhite[] = " \t\r\n";

// Builds the tree as expat reports the document. Text arrives in pieces
// (one per line, per entity); it is gathered here and becomes one node
// when the run ends, so a long value costs one conversion, not one per piece.
class TreeBuilder {
 public:
  // Once the bound is passed expat may still report what it had parsed;
  // every handler ignores it.
  TreeBuilder(XML_Parser parser, int deepestElement) : parser_(parser), deepestElement_(deepestElement) {
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &TreeBuilder::OnStart, &TreeBuilder::OnEnd);
    XML_SetCharacterDataHandler(parser, &TreeBuilder::OnText);
    XML_SetCdataSectionHandler(parser, &TreeBuilder::OnCdataStart, &TreeBuilder::OnCdataEnd);
    XML_SetCommentHandler(parser, &TreeBuilder::OnComment);
    XML_SetProcessingInstructionHandler(parser, &TreeBuilder::OnInstruction);
  }

  bool tooDeep() const { return tooDeep_; }
  // The root element, handed to the caller.
  wxXmlNode* TakeRoot() { return root_.release(); }

 private:
  struct Open {
    wxXmlNode* node;
    wxXmlNode* last;  // its last child so far; AddChild would walk the list each time
  };

  static TreeBuilder& Of(void* data) { return *static_cast<TreeBuilder*>(data); }

  int line() const { return static_cast<int>(XML_GetCurrentLineNumber(parser_)); }

  // Outside the root element only the root itself is kept.
  void Append(wxXmlNode* node) {
    if (open_.empty()) {
      delete node;
      return;
    }
    Open& parent = open_.back();
    parent.node->InsertChildAfter(node, parent.last);
    parent.last = node;
  }

  // Ends a run of text; `nodeFollows` when another node comes next in the
  // same element, rather than the element's end.
  void FlushText(bool nodeFollows) {
    if (inCdata_ || text_.empty()) return;
    const std::size_t lastInk = text_.find_last_not_of(kWhite);
    if (lastInk == std::string::npos) {
      // Indentation, unless blanks are all the element holds.
      const bool alone = !nodeFollows && !open_.empty() && !open_.back().last;
      if (!alone || text_.find('\n') != std::string::npos) {
        text_.clear();
        return;
      }
    } else if (nodeFollows) {
      const std::size_t lineBreak = text_.find('\n', lastInk);
      if (lineBreak != std::string::npos) text_.erase(lineBreak);
    }
    Append(new wxXmlNode(wxXML_TEXT_NODE, "text", FromUtf8(text_.data(), text_.size()), textLine_));
    text_.clear();
  }

  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    TreeBuilder& self = Of(data);
    if (self.tooDeep_) return;
    if (static_cast<int>(self.open_.size()) >= self.deepestElement_) {
      self.tooDeep_ = true;
      XML_StopParser(self.parser_, XML_FALSE);
      return;
    }
    self.FlushText(true);
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, FromUtf8(name), wxString(), self.line());
    // Chained by hand: AddAttribute walks the list, quadratic for a hostile element.
    wxXmlAttribute* last = nullptr;
    for (const XML_Char** pair = attributes; pair[0]; pair += 2) {
      auto* attribute = new wxXmlAttribute(FromUtf8(pair[0]), FromUtf8(pair[1]));
      if (last)
        last->SetNext(attribute);
      else
        node->SetAttributes(attribute);
      last = attribute;
    }
    if (self.open_.empty()) {
      self.root_.reset(node);
    } else {
      self.Append(node);
    }
    self.open_.push_back({node, nullptr});
  }

  static void XMLCALL OnEnd(void* data, const XML_Char*) {
    TreeBuilder& self = Of(data);
    if (self.tooDeep_) return;
    self.FlushText(false);
    self.open_.pop_back();
  }

  static void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    TreeBuilder& self = Of(data);
    if (self.tooDeep_) return;
    if (self.text_.empty()) self.textLine_ = self.line();
    self.text_.append(text, static_cast<std::size_t>(length));
  }

  static void XMLCALL OnCdataStart(void* data) {
    TreeBuilder& self = Of(data);
    if (self.tooDeep_) return;
    self.FlushText(true);
    self.textLine_ = self.line();
    self.inCdata_ = true;
  }

  static void XMLCALL OnCdataEnd(void* data) {
    TreeBuilder& self = Of(data);
    if (self.tooDeep_) return;
    self.inCdata_ = false;
    self.Append(new wxXmlNode(wxXML_CDATA_SECTION_NODE, "cdata", FromUtf8(self.text_.data(), self.text_.size()),
                              self.textLine_));
    self.text_.clear();
  }

  static void XMLCALL OnComment(void* data, const XML_Char* text) {
    TreeBuilder& self = Of(data);
    if (self.tooDeep_) return;
    self.FlushText(true);
    self.Append(new wxXmlNode(wxXML_COMMENT_NODE, "comment", FromUtf8(text), self.line()));
  }

  static void XMLCALL OnInstruction(void* data, const XML_Char* target, const XML_Char* text) {
    TreeBuilder& self = Of(data);
    if (self.tooDeep_) return;
    self.FlushText(true);
    self.Append(new wxXmlNode(wxXML_PI_NODE, FromUtf8(target), FromUtf8(text), self.line()));
  }

  XML_Parser parser_;
  int deepestElement_;
  std::unique_ptr<wxXmlNode> root_;
  std::vector<Open> open_;
  std::string text_;
  int textLine_ = 0;
  bool inCdata_ = false;
  bool tooDeep_ = false;
};

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

wxXmlNode* ParseXmlTree(const std::string& bytes, const XmlBounds& bounds, XmlParseFailure& failure) {
  failure = XmlParseFailure();
  if (bytes.size() > bounds.largestDocument) {
    failure.tooLarge = true;
    failure.reason = "document too large";
    return nullptr;
  }
  const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) {
    failure.reason = "out of memory";
    return nullptr;
  }
  TreeBuilder builder(parser.get(), bounds.deepestElement);
  // One call over the whole text: fed in pieces, expat rescans an open token
  // from its start with every piece, which is quadratic in a long value.
  if (XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK)
    return builder.TakeRoot();
  failure.tooDeep = builder.tooDeep();
  failure.reason = wxString::FromUTF8(XML_ErrorString(XML_GetErrorCode(parser.get())));
  failure.line = static_cast<int>(XML_GetCurrentLineNumber(parser.get()));
  return nullptr;
}

bool ParseXmlDocument(const std::string& bytes, const XmlBounds& bounds, wxXmlDocument& document,
                      XmlParseFailure& failure) {
  wxXmlNode* root = ParseXmlTree(bytes, bounds, failure);
  if (!root) return false;
  document.SetRoot(root);
  return true;
}

}  // namespace Helvar
