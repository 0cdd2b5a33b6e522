// Reading item elements: the values, and the rewrites that bring older
// forms up to date.
#include <gtest/gtest.h>

#include "api/itemformat/tests/XmlFixture.h"
#include "helvar/api/ItemFormat.h"

namespace Helvar {
namespace {

using hlv::testing::Parse;
using hlv::testing::Serialise;

// One element, the namespace to read it with and the values expected. A null `after` means that
// reading must leave the element as it was.
struct ReadRow {
  const char* what;
  const char* input;
  const char* ns;
  std::uint32_t type;
  const char* name;
  std::int32_t action;
  const char* command;
  std::uint32_t extra;
  const char* folder;
  const char* normal;
  const char* after;  // the element once read
};

// Only two rows expect a rewrite: a `type` added beside a `menu`, and old folder text moved into
// `path`. In the "abc" row the `type` element exists, so it settles the matter as 0 and the menu
// is not considered. 4294967297 is 2^32 + 1: cut to 32 bits it would be 1, a sub-menu, so the
// expected 0 shows that it is refused.
const ReadRow kReadRows[] = {
    {"menu without type becomes a sub-menu, type appended last",
     "<item><name>A</name><menu><item/></menu><class>x</class></item>", "", 1, "A", 0, "", 0, "", "",
     "<item><name>A</name><menu><item/></menu><class>x</class><type>1</type></item>"},
    {"type 7 reads as an action item",
     "<item><type>7</type><action><type>4</type><command>c</command></action></item>", "", 0, "", 4, "c", 0, "", "",
     nullptr},
    {"type text that does not parse reads as 0", "<item><type>abc</type><menu/></item>", "", 0, "", 0, "", 0, "", "",
     nullptr},
    {"type beyond 32 bits reads as 0", "<item><type>4294967297</type></item>", "", 0, "", 0, "", 0, "", "", nullptr},
    {"old folder text becomes a path child",
     "<item><type>2</type><folder>/home/u/Music</folder></item>", "", 2, "", 0, "", 0, "/home/u/Music", "",
     "<item><type>2</type><folder><path>/home/u/Music</path></folder></item>"},
    {"current folder form with its flags",
     "<item><type>2</type><folder><path>/srv</path><extra>768</extra></folder></item>", "", 2, "", 0, "", 768, "/srv",
     "", nullptr},
    {"an action under a sub-menu item is ignored and kept",
     "<item><type>1</type><action><type>5</type><command>ls</command></action><menu/></item>", "", 1, "", 0, "", 0, "",
     "", nullptr},
    {"a folder under an action item is ignored",
     "<item><type>0</type><folder><path>/srv</path><extra>256</extra></folder><action><type>2</type><extra>3</extra>"
     "<command><![CDATA[/a b]]></command></action></item>",
     "", 0, "", 2, "/a b", 3, "", "", nullptr},
    {"negative action type and split command sections",
     "<item><action><type>-3</type><command><![CDATA[a]]]]><![CDATA[>b]]></command></action></item>", "", 0, "",
     -3, "a]]>b", 0, "", "", nullptr},
    {"own icon with an empty namespace",
     "<item><icon><normal>n.png</normal><press>p.png</press></icon><namespace><dark><icon><normal>d.png</normal>"
     "</icon></dark></namespace></item>",
     "", 0, "", 0, "", 0, "", "n.png", nullptr},
    {"the namespace's icon", "<item><icon><normal>n.png</normal></icon><namespace><dark><icon><normal>d.png</normal>"
                            "</icon></dark></namespace></item>",
     "dark", 0, "", 0, "", 0, "", "d.png", nullptr},
    {"a missing namespace gives no icon", "<item><icon><normal>n.png</normal></icon></item>", "light", 0, "", 0, "", 0,
     "", "", nullptr},
};

TEST(ItemFormatRead, ReadsAndRewritesTheTable) {
  for (const ReadRow& row : kReadRows) {
    SCOPED_TRACE(row.what);
    std::unique_ptr<wxXmlNode> item = Parse(row.input);
    ASSERT_TRUE(item);
    ItemValues values;
    ASSERT_TRUE(ReadItemElement(item.get(), row.ns, values));
    EXPECT_EQ(values.type, row.type);
    EXPECT_EQ(values.name, row.name);
    EXPECT_EQ(values.action, row.action);
    EXPECT_EQ(values.command, row.command);
    EXPECT_EQ(values.extra, row.extra);
    EXPECT_EQ(values.folder, row.folder);
    EXPECT_EQ(values.normal, row.normal);
    // Rows without an `after` are compared with their own input, so an unwanted rewrite fails the
    // test.
    EXPECT_EQ(Serialise(item.get()), row.after ? row.after : row.input);
  }
}

// The first read appends `type` because there is a `menu`; the second finds it and adds nothing.
// The folder keeps its old text form, since folder content is brought up to date only for items of
// the folder type.
TEST(ItemFormatRead, ReadingTwiceRewritesOnce) {
  std::unique_ptr<wxXmlNode> item = Parse("<item><menu/><folder>x</folder></item>");
  ItemValues values;
  ASSERT_TRUE(ReadItemElement(item.get(), "", values));
  const std::string once = Serialise(item.get());
  ASSERT_TRUE(ReadItemElement(item.get(), "", values));
  EXPECT_EQ(Serialise(item.get()), once);
  EXPECT_EQ(once, "<item><menu/><folder>x</folder><type>1</type></item>");
}

TEST(ItemFormatRead, RefusesWhatIsNotAnItem) {
  ItemValues values;
  // A marker value: results are copied out only on success, so it must survive both refusals.
  values.name = "kept";
  EXPECT_FALSE(ReadItemElement(nullptr, "", values));
  // Element names are case sensitive, so "Item" is refused. Its `menu` would earn a real item a
  // `type`, and the last check shows that refusal comes before such rewriting.
  std::unique_ptr<wxXmlNode> wrong = Parse("<Item><name>x</name><menu/></Item>");
  EXPECT_FALSE(ReadItemElement(wrong.get(), "", values));
  EXPECT_EQ(values.name, "kept");
  EXPECT_EQ(Serialise(wrong.get()), "<Item><name>x</name><menu/></Item>");
}

// Covers the edges of both ranges. 2147483648 fits only the unsigned reader and gives 0 in the
// signed one; 4294967296 is too large for either. Blanks around a number are dropped, a leading
// sign counts only for the signed reader, and hexadecimal or exponent forms give 0 rather than
// their leading digits.
TEST(ItemFormatRead, NumbersHaveThirtyTwoBitMeaning) {
  const struct {
    const char* text;
    std::int32_t signedValue;
    std::uint32_t unsignedValue;
  } rows[] = {{"12", 12, 12},        {" 7 ", 7, 7},
              {"-1", -1, 0},         {"2147483647", 2147483647, 2147483647u},
              {"2147483648", 0, 2147483648u}, {"-2147483648", INT32_MIN, 0},
              {"4294967295", 0, 4294967295u}, {"4294967296", 0, 0},
              {"0x10", 0, 0},        {"", 0, 0},
              {"+3", 3, 0},          {"1e3", 0, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ItemNode::ToInt32(row.text), row.signedValue);
    EXPECT_EQ(ItemNode::ToUInt32(row.text), row.unsignedValue);
  }
}

}  // namespace
}  // namespace Helvar
