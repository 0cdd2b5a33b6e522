// Documents parsed through the bounds, saved as the program saves them and
// parsed again.
#include "helvar/XmlTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace {

using Helvar::kDocumentXmlBounds;
using Helvar::ParseXmlTree;
using Helvar::XmlBounds;
using Helvar::XmlParseFailure;

// Each level adds 7 bytes, so 9 levels make 63 bytes: within a bound of 64, which leaves depth as
// the only reason for refusal.
std::string Nested(std::size_t levels) {
  std::string document;
  for (std::size_t i = 0; i < levels; ++i) document += "<a>";
  for (std::size_t i = 0; i < levels; ++i) document += "</a>";
  return document;
}

// The tree as one line: elements by name, texts quoted, sections marked.
std::string Shape(const wxXmlNode* node) {
  switch (node->GetType()) {
    case wxXML_TEXT_NODE:
      return "'" + node->GetContent().utf8_string() + "'";
    case wxXML_CDATA_SECTION_NODE:
      return "[" + node->GetContent().utf8_string() + "]";
    case wxXML_COMMENT_NODE:
      return "!" + node->GetContent().utf8_string();
    default:
      break;
  }
  // Calls itself for each child, so it suits the small documents of the table and not the deep
  // ones above it. Attributes are left out.
  std::string shape = node->GetName().utf8_string() + "(";
  for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
    shape += (child == node->GetChildren() ? "" : " ") + Shape(child);
  return shape + ")";
}

// Written as the layout and the settings store write: indented by 2.
std::string Save(wxXmlNode* root) {
  wxXmlDocument document;
  // The document owns the root from here and deletes it on return, so callers release their
  // pointer.
  document.SetRoot(root);
  wxMemoryOutputStream out;
  EXPECT_TRUE(document.Save(out, 2));
  const wxStreamBuffer* buffer = out.GetOutputStreamBuffer();
  // The length is the write position, as the buffer can be larger than what was written.
  return std::string(static_cast<const char*>(buffer->GetBufferStart()), buffer->GetIntPosition());
}

// A failure is recorded with the parser's reason and gives null, so callers skip the row and go
// on.
std::unique_ptr<wxXmlNode> Parse(const std::string& bytes) {
  XmlParseFailure failure;
  std::unique_ptr<wxXmlNode> root(ParseXmlTree(bytes, kDocumentXmlBounds, failure));
  EXPECT_TRUE(root) << bytes << ": " << failure.reason;
  return root;
}

TEST(XmlTreeTest, DepthAndSizeAreBoundedAndADeepDocumentIsRefusedWithoutAFault) {
  // At most 8 levels and 64 bytes. The tags take 7 bytes, so 57 letters just fit and 58 make 65,
  // which is refused before parsing starts.
  const XmlBounds small{8, 64};
  struct Row {
    std::string bytes;
    XmlBounds bounds;
    bool parses, tooDeep, tooLarge;
  } rows[] = {
      {Nested(1024), kDocumentXmlBounds, true, false, false},
      {Nested(1025), kDocumentXmlBounds, false, true, false},
      {Nested(150000), kDocumentXmlBounds, false, true, false},
      {Nested(8), small, true, false, false},
      {Nested(9), small, false, true, false},
      {"<a>" + std::string(57, 'x') + "</a>", small, true, false, false},
      {"<a>" + std::string(58, 'x') + "</a>", small, false, false, true},
      {"<a><b></a>", kDocumentXmlBounds, false, false, false},
  };
  for (const Row& row : rows) {
    XmlParseFailure failure;
    std::unique_ptr<wxXmlNode> root(ParseXmlTree(row.bytes, row.bounds, failure));
    // Shortened, since the document of 150000 levels is over a million bytes long.
    const std::string what = row.bytes.substr(0, 24) + "... (" + std::to_string(row.bytes.size()) + " bytes)";
    EXPECT_EQ(root != nullptr, row.parses) << what;
    EXPECT_EQ(failure.tooDeep, row.tooDeep) << what;
    EXPECT_EQ(failure.tooLarge, row.tooLarge) << what;
    // A reason is given exactly when parsing fails. The mismatched tag in the last row has one
    // although neither bound was passed.
    EXPECT_EQ(failure.reason.empty(), row.parses) << what;
  }
}

// Each row is parsed, saved, parsed again and saved again. The first save may differ from the
// input because it adds indentation, but the shape must not change and the second save must equal
// the first. In the third row the text before the element is cut at the line break after x,
// leaving x and a blank, while the text before the end tag is kept whole.
TEST(XmlTreeTest, ASavedDocumentReadsBackAsItWasReadAndSavesTheSameFromTheSecondSaveOn) {
  struct Row {
    const char* bytes;
    const char* shape;
  } rows[] = {
      // Stray text beside elements: the indentation a save puts after it is not read as text.
      {"<menu>stray<item/></menu>", "menu('stray' item())"},
      {"<value>x<b/>y</value>", "value('x' b() 'y')"},
      {"<v>x \n   <b/>\n  y\n</v>", "v('x ' b() '\n  y\n')"},
      {"<v><b/>tail</v>", "v(b() 'tail')"},
      // A caption of blanks is the caption; indentation alone is nothing.
      {"<item><name> </name><n>\n  </n></item>", "item(name(' ') n())"},
      {"<a> <b/> </a>", "a(b())"},
      {"<a><![CDATA[ x ]]> <!--c--> text</a>", "a([ x ] !c ' text')"},
      {"<a>one &amp; &#x263A;</a>", "a('one & \xe2\x98\xba')"},
  };
  for (const Row& row : rows) {
    std::unique_ptr<wxXmlNode> loaded = Parse(row.bytes);
    if (!loaded) continue;
    EXPECT_EQ(Shape(loaded.get()), row.shape) << row.bytes;
    // Save takes the tree over, so it must not be used after this.
    const std::string first = Save(loaded.release());
    std::unique_ptr<wxXmlNode> reloaded = Parse(first);
    if (!reloaded) continue;
    EXPECT_EQ(Shape(reloaded.get()), row.shape) << row.bytes << " saved as " << first;
    const std::string second = Save(reloaded.release());
    EXPECT_EQ(second, first) << row.bytes;
  }
}

}  // namespace
