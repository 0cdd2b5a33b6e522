/*
 * Takes a DataInfo through XML and back with Utils::SaveDataInfo and Utils::LoadDataInfo. One
 * sample record serves the cases, which save into an empty node, save into a node that already has
 * children, and load from children that are missing or malformed. Saved nodes are compared as
 * exact text, which fixes element names, their order and the spelling of numbers.
 */
#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <memory>
#include <string>

#include "helvar/Utils.h"

namespace {

using Helvar::DataInfo;
using Helvar::Utils;

// Gives null when the text does not parse. The root is detached because the local document would
// otherwise delete it on return.
std::unique_ptr<wxXmlNode> Parse(const wxString& text) {
  wxStringInputStream in(text);
  wxXmlDocument document;
  if (!document.Load(in)) return nullptr;
  return std::unique_ptr<wxXmlNode>(document.DetachRoot());
}

// Takes `node` over.
std::string Serialise(wxXmlNode* node) {
  wxXmlDocument document;
  document.SetRoot(node);
  wxStringOutputStream out;
  document.Save(out, wxXML_NO_INDENTATION);
  // Drops the first line, the XML declaration, so the expected text begins at the element.
  return std::string(out.GetString().AfterFirst('\n').utf8_str());
}

// The numbers sit at the edges of 32 bits: read as signed, value is -2147483648 and mode is -1,
// which is how they are written. The texts cover markup characters, an empty string and a
// character beyond U+FFFF.
DataInfo Sample() {
  DataInfo info;
  Helvar::UidFromString(L"0123abcd-4567-89ab-cdef-0123456789ab", info.source);
  Helvar::UidFromString(L"FEDCBA98-7654-3210-FEDC-BA9876543210", info.data);
  info.value = 0x80000000u;
  info.mode = 0xFFFFFFFFu;
  info.interval = -1000;
  info.update = L"upd & <x>";
  info.invoke = "inv";
  info.unit = "";
  info.suffix = L"%\u00b0\U0001F321";
  return info;
}

TEST(DataInfoXmlTest, SaveWritesTheTableAndLoadReadsItBack) {
  wxXmlNode node(wxXML_ELEMENT_NODE, "item");
  Utils::SaveDataInfo(Sample(), &node);
  // Serialises a copy, since the document deletes what it is given and this node is loaded from
  // below. The empty unit creates no element.
  EXPECT_EQ(Serialise(new wxXmlNode(node)),
            "<item><source>0123ABCD-4567-89AB-CDEF-0123456789AB</source>"
            "<data>FEDCBA98-7654-3210-FEDC-BA9876543210</data><value>-2147483648</value><mode>-1</mode>"
            "<interval>-1000</interval><update>upd &amp; &lt;x&gt;</update><invoke>inv</invoke>"
            "<suffix>%\xC2\xB0\xF0\x9F\x8C\xA1</suffix></item>\n");
  DataInfo loaded;
  Utils::LoadDataInfo(&node, loaded);
  const DataInfo expected = Sample();
  EXPECT_EQ(loaded.source, expected.source);
  EXPECT_EQ(loaded.data, expected.data);
  EXPECT_EQ(loaded.value, 0x80000000u);
  EXPECT_EQ(loaded.mode, 0xFFFFFFFFu);
  EXPECT_EQ(loaded.interval, -1000);
  EXPECT_EQ(loaded.update, expected.update);
  EXPECT_EQ(loaded.invoke, expected.invoke);
  EXPECT_EQ(loaded.unit, "");
  EXPECT_EQ(loaded.suffix, expected.suffix);
}

// Children that exist keep their place and new ones are appended after them. The unit element
// stays but is emptied, unlike in a fresh node where an empty unit is not written, and the
// unrelated element survives.
TEST(DataInfoXmlTest, SavingTwiceReplacesValuesInPlace) {
  auto node = Parse("<item><other>keep</other><unit>old</unit><value>7</value></item>");
  ASSERT_TRUE(node);
  DataInfo info = Sample();
  Utils::SaveDataInfo(info, node.get());
  info.value = 3;
  info.unit = "";
  Utils::SaveDataInfo(info, node.get());
  EXPECT_EQ(Serialise(node.release()),
            "<item><other>keep</other><unit></unit><value>3</value>"
            "<source>0123ABCD-4567-89AB-CDEF-0123456789AB</source>"
            "<data>FEDCBA98-7654-3210-FEDC-BA9876543210</data><mode>-1</mode>"
            "<interval>-1000</interval><update>upd &amp; &lt;x&gt;</update><invoke>inv</invoke>"
            "<suffix>%\xC2\xB0\xF0\x9F\x8C\xA1</suffix></item>\n");
}

// A number that is malformed or out of range leaves the field at its preset 11, 22 or 33:
// 4294967296 is one past the unsigned range and 2147483648 one past the signed. Unsigned fields
// accept both spellings, so -2147483648 loads as 0x80000000. A malformed uid, by contrast, sets
// the field to null, and names match by case, so Mode is ignored.
TEST(DataInfoXmlTest, MissingOrBadChildrenLeaveFieldsAlone) {
  const struct {
    const char* xml;
    std::uint32_t value, mode;
    std::int32_t interval;
    bool source_nil;
  } table[] = {
      {"<i></i>", 11, 22, 33, false},
      {"<i><value>abc</value><mode>4294967296</mode><interval>2147483648</interval></i>", 11, 22, 33, false},
      {"<i><value>4294967295</value><mode>-2147483648</mode><interval>-2147483648</interval></i>", 0xFFFFFFFFu,
       0x80000000u, INT32_MIN, false},
      {"<i><source>not a uid</source><Mode>9</Mode></i>", 11, 22, 33, true},
  };
  for (const auto& row : table) {
    auto node = Parse(row.xml);
    ASSERT_TRUE(node) << row.xml;
    DataInfo info = Sample();
    info.value = 11;
    info.mode = 22;
    info.interval = 33;
    Utils::LoadDataInfo(node.get(), info);
    EXPECT_EQ(info.value, row.value) << row.xml;
    EXPECT_EQ(info.mode, row.mode) << row.xml;
    EXPECT_EQ(info.interval, row.interval) << row.xml;
    EXPECT_EQ(Helvar::IsNullUid(info.source), row.source_nil) << row.xml;
    EXPECT_EQ(info.unit, "") << row.xml;
  }
}

}  // namespace
