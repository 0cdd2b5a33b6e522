// The item-settings mapping: element to record before the dialog, record to
// element after the user confirmed.
#include <gtest/gtest.h>

#include "api/itemformat/tests/XmlFixture.h"
#include "helvar/api/ItemFormat.h"
#include "itemformat/ItemSettings.h"

namespace Helvar {
namespace {

using hlv::testing::Parse;
using hlv::testing::Serialise;

// The item carries a folder, an action and a panel at once, so this also shows that reading fills
// every group whatever the type is. The icon has no press element, which reads as an empty string.
TEST(ItemSettings, ReadsEveryField) {
  std::unique_ptr<wxXmlNode> item = Parse(
      "<item><name>N</name><type>2</type><namespace><dark><icon><normal>d</normal><hover>h</hover></icon></dark>"
      "</namespace><folder><path>/srv</path><extra>512</extra></folder><action><type>5</type><command>c</command>"
      "<extra>1</extra></action><panel><type>1</type><descrip>D</descrip><image>i.png</image></panel></item>");
  const ItemSettings s = ReadItemSettings(*item, "dark");
  EXPECT_EQ(s.name, "N");
  EXPECT_EQ(s.normal, "d");
  EXPECT_EQ(s.hover, "h");
  EXPECT_EQ(s.press, "");
  EXPECT_EQ(s.type, 2u);
  EXPECT_EQ(s.folderPath, "/srv");
  EXPECT_EQ(s.folderExtra, 512u);
  EXPECT_EQ(s.actionType, 5);
  EXPECT_EQ(s.actionCommand, "c");
  EXPECT_EQ(s.actionExtra, 1u);
  EXPECT_EQ(s.panelType, 1);
  EXPECT_EQ(s.panelText, "D");
  EXPECT_EQ(s.panelImage, "i.png");
  // With an empty namespace the item's own icon is meant. This item has one only under "dark", and
  // the reader does not fall back to it.
  EXPECT_EQ(ReadItemSettings(*item, "").normal, "");
}

// `after` is compared as exact text, so the order of the child elements counts as well as their
// values.
struct WriteRow {
  const char* what;
  const char* before;
  const char* ns;
  ItemSettings settings;
  const char* after;
};

// Fields not set here keep the record's defaults; each test then fills in only what its row is
// about.
ItemSettings Settings(std::uint32_t type, std::int32_t panelType = 0) {
  ItemSettings s;
  s.name = "N";
  s.type = type;
  s.panelType = panelType;
  return s;
}

// The expected texts also fix where elements go: an existing child keeps its place and a missing
// one is appended. So an item that starts with just a type ends up as type, name, while an empty
// item gets name, then the namespace with its icon, then type.
TEST(ItemSettings, WritesTheTable) {
  ItemSettings withAction = Settings(0);
  withAction.actionType = 4;
  withAction.actionCommand = "https://x";
  ItemSettings folder = Settings(2, 2);
  folder.folderPath = "/home";
  folder.panelText = "t";
  ItemSettings icons = Settings(0);
  // One path is enough to make the writer create the icon element; normal and hover are then
  // written too, but empty.
  icons.press = "p.png";
  const WriteRow rows[] = {
      {"sub-menu to action drops the menu and gains the action",
       "<item><name>N</name><type>1</type><menu><item><name>x</name></item></menu><class>k</class></item>", "",
       withAction,
       "<item><name>N</name><type>0</type><class>k</class><action><type>4</type>"
       "<command><![CDATA[https://x]]></command></action></item>"},
      {"an action item has no panel", "<item><panel><type>2</type></panel></item>", "", Settings(0, 2),
       "<item><name>N</name><type>0</type></item>"},
      {"panel type 0 removes the panel", "<item><type>1</type><panel><type>1</type></panel></item>", "", Settings(1, 0),
       "<item><type>1</type><name>N</name></item>"},
      {"a folder with a panel",
       "<item><type>0</type><action><type>2</type></action></item>", "", folder,
       "<item><type>2</type><name>N</name><folder><path>/home</path><extra>0</extra></folder><panel><type>2</type>"
       "<descrip>t</descrip><image></image></panel></item>"},
      {"clearing the icons removes only that container's icon",
       "<item><icon><normal>own</normal></icon><namespace><dark><icon><normal>d</normal></icon></dark></namespace>"
       "</item>",
       "dark", Settings(0),
       "<item><icon><normal>own</normal></icon><namespace><dark/></namespace><name>N</name><type>0</type></item>"},
      {"icons under a new namespace", "<item/>", "light", icons,
       "<item><name>N</name><namespace><light><icon><normal></normal><hover></hover><press>p.png</press></icon>"
       "</light></namespace><type>0</type></item>"},
  };
  for (const WriteRow& row : rows) {
    SCOPED_TRACE(row.what);
    std::unique_ptr<wxXmlNode> item = Parse(row.before);
    // A refused write ends the whole table, as there would be no result to compare; a wrong text
    // on the next line lets the remaining rows run.
    ASSERT_TRUE(WriteItemSettings(row.settings, row.ns, *item));
    EXPECT_EQ(Serialise(item.get()), row.after);
  }
}

// A space, a leading digit, a colon and angle brackets are each refused before anything is
// written. The record's name is "N", so an element touched too early would no longer say "old".
TEST(ItemSettings, RefusesANamespaceThatIsNoElementName) {
  for (const char* ns : {"a b", "1x", "a:b", "<x>"}) {
    std::unique_ptr<wxXmlNode> item = Parse("<item><name>old</name></item>");
    EXPECT_FALSE(WriteItemSettings(Settings(0), ns, *item)) << ns;
    EXPECT_EQ(Serialise(item.get()), "<item><name>old</name></item>") << ns;
  }
}

TEST(ItemSettings, ReadWriteReadKeepsTheValues) {
  std::unique_ptr<wxXmlNode> item = Parse(
      "<item><name>N</name><type>1</type><icon><normal>a</normal><hover>b</hover><press>c</press></icon>"
      "<panel><type>1</type><descrip>x</descrip><image>y</image></panel><menu><item/></menu></item>");
  const ItemSettings before = ReadItemSettings(*item, "");
  // Taken after the read, so a rewrite made by reading would not count as a difference. Comparing
  // the text covers more than the fields of the record: the order of the children and the sub-menu
  // must survive as well.
  const std::string saved = Serialise(item.get());
  ASSERT_TRUE(WriteItemSettings(before, "", *item));
  EXPECT_EQ(Serialise(item.get()), saved);
}

}  // namespace
}  // namespace Helvar
