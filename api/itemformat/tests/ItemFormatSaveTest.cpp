// Saved layouts: whatever an edit writes, the file still parses (xmllint is
// the judge) and reads back to the same values; reading a whole layout
// changes nothing but the documented rewrites.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "api/itemformat/tests/XmlFixture.h"
#include "helvar/api/ItemFormat.h"
#include "itemformat/ItemSettings.h"
#include "platform/files/tests/TempFolder.h"

namespace Helvar {
namespace {

using hlv::testing::Parse;
using hlv::testing::RunCapture;
using hlv::testing::SaveTo;

// HLV_SOURCE_DIR must be set in the environment before the test runs, since getenv's result goes
// straight into a std::string.
std::string Fixture(const char* name) {
  return std::string(std::getenv("HLV_SOURCE_DIR")) + "/api/itemformat/tests/fixtures/" + name;
}

// Canonical XML without blank nodes makes two files compare equal when they differ just in
// indentation, attribute order or the way an empty element is written. A run that fails, or an
// xmllint that cannot be started (-1), fails the calling test.
std::string Canonical(const std::string& path) {
  std::string out;
  EXPECT_EQ(RunCapture({"xmllint", "--noblanks", "--c14n", path}, out), 0) << path;
  return out;
}

// Calls ReadItemElement for what it does to the element and throws the values away. The walk goes
// depth first; a child it refuses is skipped together with any menu below it.
void ReadItems(wxXmlNode* menu) {
  for (wxXmlNode* child = menu->GetChildren(); child; child = child->GetNext()) {
    ItemValues values;
    if (!ReadItemElement(child, "", values)) continue;
    if (wxXmlNode* sub = ItemNode::FindChild(*child, NODE::MENU)) ReadItems(sub);
  }
}

TEST(ItemFormatSave, ReadingALayoutChangesOnlyTheRewrites) {
  wxXmlDocument document;
  ASSERT_TRUE(document.Load(Fixture("layout.xml"), "UTF-8"));
  ReadItems(ItemNode::FindChild(*document.GetRoot(), NODE::MENU));
  TempFolder folder;
  const std::string saved = folder.path() + "/Launcher.xml";
  ASSERT_TRUE(document.Save(saved, 2));
  EXPECT_EQ(Canonical(saved), Canonical(Fixture("layout-read.xml")));
}

struct SanitiseRow {
  const char* what;
  wxString value;                                   // what the edit asks to store
  wxString stored;                                  // what reads back
  std::function<void(wxXmlNode&, const wxString&)> edit;
  std::function<wxString(wxXmlNode&)> read;
};

wxString Command(wxXmlNode& item) {
  ItemValues values;
  ReadItemElement(&item, "", values);
  return values.command;
}

wxString Name(wxXmlNode& item) {
  ItemValues values;
  ReadItemElement(&item, "", values);
  return values.name;
}

void SetCommand(wxXmlNode& item, const wxString& value) { PrivateSetActionNode(5, 0, value, item); }

// Starts from the record the item already has, so the other fields are written back as they were
// read. The value also goes into the normal icon, which puts it through the xmllint check in a
// second place, while Name compares the name alone.
void SetName(wxXmlNode& item, const wxString& value) {
  ItemSettings settings = ReadItemSettings(item, "");
  settings.name = value;
  settings.normal = value;
  ASSERT_TRUE(WriteItemSettings(settings, "", item));
}

TEST(ItemFormatSave, SanitisedValuesSaveAndReadBack) {
  // The literals are split because a hex escape takes every hex digit that follows: "\x01b" would
  // be one character, not two. U+FFFE joins the two control characters as a code point XML 1.0
  // does not allow. Each of the three turns into one U+FFFD, written as EF BF BD in `replaced`.
  const wxString control = wxString::FromUTF8("a\x01" "b\x1F" "c") + wxUniChar(0xFFFE);
  const wxString replaced = wxString::FromUTF8("a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD");
  // Apart from the control-character rows, `stored` equals `value`: nothing may be dropped to make
  // the file parse. "]]]]>>" shows why cutting the marker out would not do, as removing the inner
  // "]]>" leaves "]]>" again.
  const SanitiseRow rows[] = {
      {"a command holding the end of a CDATA section", "echo ']]>' && x]]>", "echo ']]>' && x]]>", SetCommand,
       Command},
      {"a command that is only the end marker", "]]>", "]]>", SetCommand, Command},
      {"a command with nested markers", "]]]]>>", "]]]]>>", SetCommand, Command},
      {"control characters in a command", control, replaced, SetCommand, Command},
      {"carriage returns in a command", "a\rb\r\nc", "a\rb\r\nc", SetCommand, Command},
      {"carriage returns in a name", "a\rb\r\nc", "a\rb\r\nc", SetName, Name},
      {"control characters in a name", control, replaced, SetName, Name},
      {"markup characters in a name", "<b>&amp;\"'", "<b>&amp;\"'", SetName, Name},
      {"a dropped URL with the end marker", "https://h/]]>", "https://h/]]>",
       [](wxXmlNode& item, const wxString& value) {
         // The created item is not part of the tree that gets saved, so its command is copied into
         // `item`; the unique_ptr then frees it.
         std::unique_ptr<wxXmlNode> made(CreateItemNodeFromText(value));
         PrivateSetActionNode(4, 0, Command(*made), item);
       },
       Command},
  };
  TempFolder folder;
  for (const SanitiseRow& row : rows) {
    SCOPED_TRACE(row.what);
    // A new tree for each row keeps one row's edit from reaching the next, though they all save
    // over the same path.
    std::unique_ptr<wxXmlNode> root = Parse("<Launcher><menu><item><name>x</name></item></menu></Launcher>");
    wxXmlNode* item = ItemNode::FindChild(*ItemNode::FindChild(*root, NODE::MENU), NODE::ITEM);
    row.edit(*item, row.value);
    const std::string path = folder.path() + "/Launcher.xml";
    ASSERT_TRUE(SaveTo(root.get(), path));
    std::string out;
    EXPECT_EQ(RunCapture({"xmllint", "--noout", path}, out), 0) << TempFolder::Read(path);
    wxXmlDocument reloaded;
    // The values are compared from a fresh parse of the file, because the tree in memory would
    // still hold them even if saving had lost them.
    ASSERT_TRUE(reloaded.Load(wxString::FromUTF8(path.c_str()), "UTF-8"));
    wxXmlNode* again = ItemNode::FindChild(*ItemNode::FindChild(*reloaded.GetRoot(), NODE::MENU), NODE::ITEM);
    ASSERT_TRUE(again);
    EXPECT_EQ(row.read(*again), row.stored);
  }
}

}  // namespace
}  // namespace Helvar
