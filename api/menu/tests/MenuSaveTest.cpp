// Items and menus own their elements while they live and give the whole
// tree back for a save; the items' own fields and icons.
#include <chrono>
#include <fstream>
#include <thread>

#include "api/menu/tests/MenuTestSupport.h"
#include "core/log/tests/StdoutCapture.h"
#include "helvar/api/ItemFormat.h"
#include "platform/files/tests/TempFolder.h"

namespace Helvar {
namespace UI {
namespace test {
namespace {

using hlv::testing::Parse;
using hlv::testing::RunCapture;
using hlv::testing::SaveTo;
using hlv::testing::Serialise;

// Three levels, comments, a reserved child and a namespace.
const std::string kLayout =
    "<menu><!-- the launcher's items -->"
    "<item><name>Web</name><icon><normal>web.png</normal><hover>web-h.png</hover><press>web-p.png</press></icon>"
    "<action><type>4</type><command><![CDATA[https://host/x?a=1&b=2]]></command><extra>1</extra></action>"
    "<class>kept as it is</class></item>"
    "<item><name>Tools</name><type>1</type><namespace><dark><icon><normal>d.png</normal></icon></dark></namespace>"
    "<menu><!-- level two --><item><name>Deeper</name><type>1</type><menu><item><name>Leaf</name></item></menu>"
    "</item><item><name>Editor</name><action><type>1</type><command>/usr/bin/ed</command></action></item></menu>"
    "</item>"
    "<item><name>Home</name><type>2</type><folder><path>/home</path><extra>512</extra></folder></item>"
    "</menu>";

// Both sides of a comparison go through xmllint's canonical form, which turns a CDATA section into
// plain escaped text and evens out spelling that carries no content, so two results differ only
// where the documents do. The stream is a temporary that closes at the end of its statement, so
// the file is complete before xmllint reads it.
std::string Canonical(const std::string& xml, const std::string& path) {
  std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << xml;
  std::string out;
  EXPECT_EQ(RunCapture({"xmllint", "--c14n", path}, out), 0) << path;
  return out;
}

class MenuSaveRoundTrip : public MenuFixture {};

TEST_F(MenuSaveRoundTrip, LinkSaveBreakLinkSaveGivesTheLayoutBack) {
  TestMenu* menu = Loaded(kLayout);
  // The sub-menu "Tools" is open: it owns its element meanwhile.
  auto* tools = static_cast<TestItem*>(menu->GetItem(1));
  // Loading takes the `menu` element out of the item's own, so from here the tree is split between
  // two owners. The item keeps its own reference from SetMenu, which is why `sub` can still be
  // used after the Release.
  TestMenu* sub = TestMenu::Make({}, menu);
  ASSERT_TRUE(sub->Load(tools->GetMenuNode()));
  tools->SetMenu(sub);
  sub->Release();
  EXPECT_EQ(sub->GetItemCount(), 2u);
  EXPECT_EQ(Serialise(tools->GetNode()).find("<menu>"), std::string::npos) << "the sub-menu holds it";

  wxXmlNode* first = menu->LinkNode();
  ASSERT_NE(first, nullptr);
  // The text has to be taken between LinkNode and BreakNode, because breaking pulls the item
  // elements out of the root again.
  const std::string saved = Serialise(first);
  EXPECT_EQ(menu->BreakNode(), first);
  EXPECT_EQ(first->GetChildren()->GetType(), wxXML_COMMENT_NODE);
  EXPECT_EQ(first->GetChildren()->GetNext(), nullptr) << "only the comment stays between saves";
  // A second link after a break shows that the cycle loses and reorders nothing, with the
  // sub-menu's element also going back into place each time.
  const std::string again = Serialise(menu->LinkNode());
  menu->BreakNode();
  EXPECT_EQ(again, saved) << "byte-identical";
  TempFolder folder;
  EXPECT_EQ(Canonical(saved, folder.path() + "/saved.xml"), Canonical(kLayout, folder.path() + "/input.xml"));
  EXPECT_EQ(tools->GetMenu(), sub);
  Destroy(menu);
}

TEST_F(MenuSaveRoundTrip, AnItemThatCannotBeAddedKeepsItsElement) {
  TestMenu* menu = TestMenu::Make();
  // Set before Load, since it acts on the items made there: the first one, "lost", does not become
  // an item, and the count is 2 for three elements.
  menu->viewlessItems = 1;
  ASSERT_TRUE(menu->Load(Parse(MenuOf({"lost", "b", "c"})).release()));
  EXPECT_EQ(menu->GetItemCount(), 2u);
  const std::string saved = Serialise(menu->LinkNode());
  menu->BreakNode();
  EXPECT_NE(saved.find("<name>lost</name>"), std::string::npos) << saved;
  // "lost" never left the menu element, so it is the first remaining child, and b and c are put
  // back after it. That gives the input order again.
  EXPECT_EQ(saved, MenuOf({"lost", "b", "c"}));
  Destroy(menu);
}

TEST_F(MenuSaveRoundTrip, BadMenuElementsAreRefusedWithALogLine) {
  TestMenu* menu = Loaded(MenuOf({"a"}));
  Log::GetInstance().SetLogLevel(LOG::WARNING);
  StdoutCapture out;
  EXPECT_FALSE(menu->Load(nullptr));
  // The test keeps ownership here and passes a plain pointer, since a refused element is not taken
  // over. The loads that succeed are given a released one.
  auto other = Parse("<list><item/></list>");
  EXPECT_FALSE(menu->Load(other.get()));
  const std::string text = out.Text();
  EXPECT_NE(text.find("Menu node is absent."), std::string::npos) << text;
  EXPECT_NE(text.find("Invalid menu node."), std::string::npos) << text;
  EXPECT_EQ(menu->GetItemCount(), 1u) << "a refused element changes nothing";
  EXPECT_EQ(menu->GetItem(1), nullptr) << "past the end";
  EXPECT_EQ(menu->GetItem(0xFFFFFFFF), nullptr);
  Destroy(menu);
}

TEST_F(MenuSaveRoundTrip, ChildrenThatAreNotItemsStayAndUnloadableItemsAreSkipped) {
  TestMenu* menu = Loaded("<menu><note>n</note><item><name>a</name></item><other/><item><name>b</name></item></menu>");
  EXPECT_EQ(menu->GetItemCount(), 2u);
  // Loading takes out a and b and leaves `note` and `other` side by side. Linking puts the items
  // back as one run after `note`, so `other`, which stood between them, ends up last.
  EXPECT_EQ(Serialise(menu->LinkNode()),
            "<menu><note>n</note><item><name>a</name></item><item><name>b</name></item><other/></menu>")
      << "items go after the first remaining child";
  menu->BreakNode();
  Destroy(menu);
}

class MenuItems : public MenuFixture {};

TEST_F(MenuItems, SetNameLeavesTheElementAlone) {
  TestMenu* menu = Loaded(MenuOf({"a", "b"}));
  ItemBase* item = menu->GetItem(0);
  item->SetName("shown");
  // Both setters change only the item's fields: the element keeps the name "a" and gains no
  // `action` child.
  item->SetAction(5, "cmd");
  EXPECT_EQ(item->GetName(), "shown");
  EXPECT_EQ(Serialise(item->GetNode()), "<item><name>a</name></item>");
  Destroy(menu);
}

TEST_F(MenuItems, AnUpdateWhoseElementNoLongerLoadsKeepsElementAndFields) {
  TestMenu* menu = Loaded("<menu><item><name>a</name><action><type>5</type><command>x</command></action></item>"
                          "<item><name>b</name></item></menu>");
  ItemBase* item = menu->GetItem(0);
  wxXmlNode* node = item->GetNode();
  // Renamed in place, so the item still holds the same pointer but its element is no longer an
  // `item`. Update still answers true and leaves the name and the action 5 as they were.
  node->SetName("thing");
  EXPECT_TRUE(item->Update());
  EXPECT_EQ(item->GetNode(), node);
  EXPECT_EQ(item->GetName(), "a");
  EXPECT_EQ(item->GetAction(), 5);
  // With the tag restored the same element loads again, and the new text reaches the field without
  // the element being replaced.
  node->SetName("item");
  wxXmlNode* name = ItemNode::FindChild(*node, NODE::NAME);
  ItemNode::SetText(*name, "renamed", wxXML_TEXT_NODE);
  EXPECT_TRUE(item->Update());
  EXPECT_EQ(item->GetNode(), node);
  EXPECT_EQ(item->GetName(), "renamed");
  Destroy(menu);
}

TEST_F(MenuItems, GetIconGivesTheFallbackUntilTheImageIsLoaded) {
  TempFolder folder;
  wxImage image(16, 16);
  image.SetRGB(wxRect(0, 0, 16, 16), 200, 10, 10);
  ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(folder.path() + "/red.png"), wxBITMAP_TYPE_PNG));
  TestMenu* menu = TestMenu::Make();
  // The icon's path is relative, so the folder is set before the load that creates the item.
  menu->iconFolder = wxString::FromUTF8(folder.path());
  ASSERT_TRUE(menu->Load(Parse("<menu><item><name>r</name><icon><normal>red.png</normal></icon></item></menu>").release()));
  ItemBase* item = menu->GetItem(0);
  const Bitmap& fallback = TestItem::Fallback();
  EXPECT_TRUE(item->GetIcon(IconLoader::NORMAL, fallback).SharesWith(fallback)) << "loading starts";
  // Loading finishes in the background, so the loop pumps events between tries. The deadline turns
  // an image that never arrives into a failed expectation instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (item->GetIcon(IconLoader::NORMAL, fallback).SharesWith(fallback) &&
         std::chrono::steady_clock::now() < deadline) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const Bitmap& icon = item->GetIcon(IconLoader::NORMAL, fallback);
  EXPECT_FALSE(icon.SharesWith(fallback));
  EXPECT_EQ(icon.GetSize(), (Size{16, 16}));
  EXPECT_TRUE(item->SetIcon(fallback, fallback, fallback));
  // The fallback passed here is an empty bitmap, so a match with `fallback` can only come from the
  // bitmap given to SetIcon.
  EXPECT_TRUE(item->GetIcon(IconLoader::HOVER, Bitmap()).SharesWith(fallback)) << "given bitmaps";
  Destroy(menu);
}

TEST_F(MenuItems, ASubMenuElementNeverOpensEmpty) {
  TestMenu* menu = Loaded("<menu><item><name>s</name><type>1</type></item><item><name>t</name><menu/></item></menu>");
  auto* made = static_cast<TestItem*>(menu->GetItem(0));
  // The item has type 1 but no `menu` child, so asking for the node creates one holding a single
  // "Unknown" item.
  ASSERT_NE(made->GetMenuNode(), nullptr);
  EXPECT_EQ(Serialise(made->GetNode()),
            "<item><name>s</name><type>1</type><menu><item><name>Unknown</name></item></menu></item>");
  auto* empty = static_cast<TestItem*>(menu->GetItem(1));
  // The reverse case: a `menu` child without a `type`. The item counts as type 1 already after
  // loading, before its menu node is asked for.
  EXPECT_EQ(empty->GetType(), 1u);
  // Called for its effect on the element: the empty `menu` gets the placeholder item. The added
  // `type` stands after `menu` in the result.
  empty->GetMenuNode();
  EXPECT_EQ(Serialise(empty->GetNode()),
            "<item><name>t</name><menu><item><name>Unknown</name></item></menu><type>1</type></item>");
  Destroy(menu);
}

}  // namespace
}  // namespace test
}  // namespace UI
}  // namespace Helvar
