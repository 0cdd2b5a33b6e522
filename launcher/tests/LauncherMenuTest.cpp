// The launcher menu on a driven clock: how its items drop in, what an empty
// layout gives, an action item that runs (recorded by a sandboxed desktop)
// and leaves nothing selected, and the column centred while it changes.
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <string>
#include <vector>

#include "api/itemformat/tests/XmlFixture.h"
#include "core/execute/tests/DesktopSandbox.h"
#include "helvar/IExecute.h"
#include "helvar/api/ItemBase.h"
#include "helvar/ui/ToolTipHost.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "launcher/menu/InfoPanel.h"
#include "launcher/menu/LauncherMenu.h"
#include "launcher/tests/ThemeTestSupport.h"

namespace zaq {
namespace {

using Helvar::UI::ItemBase;
using Helvar::UI::Point;
using Helvar::UI::Rect;
using Helvar::UI::View;
using Helvar::test::DesktopSandbox;

// Checks the launcher menu in-process by building it from XML, moving the clock by hand and
// reading back offsets, alpha, selection and state. Each test gets its menu from Build, then
// either pops it up or selects items directly, and moves time with At, so a check between two At
// calls sees an animation frozen midway. The desktop sandbox is registered during static
// initialisation, before the tests run, and gtest owns and deletes it.
[[maybe_unused]] auto* const kDesktop = ::testing::AddGlobalTestEnvironment(new DesktopSandbox);

// A layout of `count` action items that run `command`.
std::string Items(int count, const std::string& command = "true") {
  // CDATA lets a command hold & or < without breaking the XML; only "]]>" would end it early.
  std::string xml = "<menu>";
  for (int i = 0; i < count; ++i)
    xml += "<item><type>0</type><name>Item " + std::to_string(i) + "</name><action><type>5</type><command><![CDATA[" +
           command + "]]></command></action></item>";
  return xml + "</menu>";
}

class LauncherMenuTest : public test::CurrentThemeFixture {
 protected:
  // The theme's menu, built again from `xml`.
  LauncherMenu* Build(const std::string& xml) {
    // release() gives up ownership of the parsed XML to the theme. This is EXPECT because gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(theme_->CreateLauncher(hlv::testing::Parse(xml).release()), Helvar::S_OK);
    return theme_->GetLauncherMenu();
  }
  // The vertical offset from the item's laid-out place: 0 is in place, negative is above it.
  static float TranslateOf(const ItemBase& item) {
    Helvar::UI::Vector2T<float> translate;
    item.GetView()->GetTranslate(translate);
    return translate.y;
  }
};

// Delays in ms, or -1 for an item that is in place at once.
TEST_F(LauncherMenuTest, ItemsDropInLastFirstAndOnlyTheFirstSixAnimate) {
  struct Case {
    int items;
    std::vector<int> delays;  // the layout's items, then "Settings"
  } cases[] = {{2, {300, 200, 100}}, {7, {500, 400, 300, 200, 100, 0, -1, -1}}};
  std::uint32_t base = 0;  // the driven clock only goes forward
  for (const Case& c : cases) {
    LauncherMenu* menu = Build(Items(c.items));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->GetItemCount(), c.delays.size());
    // Set before Popup, so that the delays below count from base.
    At(base);
    ASSERT_TRUE(menu->Popup(nullptr, Point{400, 300}));
    std::vector<float> start;
    for (unsigned i = 0; i < menu->GetItemCount(); ++i) {
      Rect rect;
      menu->GetItem(i)->GetView()->GetRect(rect);
      // An animated item starts raised by its own bottom edge, just above the top: with y 105 and
      // height 64 it starts at -169.
      start.push_back(c.delays[i] < 0 ? 0.0f : static_cast<float>(-(rect.y + rect.height)));
      EXPECT_FLOAT_EQ(TranslateOf(*menu->GetItem(i)), start[i]) << c.items << " items, item " << i;
    }
    // The longest delay, 500, plus the 200 ms slide ends at 700, so the last steps also see every
    // item at rest.
    for (int now = 0; now <= 800; now += 50) {
      At(base + now);
      for (unsigned i = 0; i < menu->GetItemCount(); ++i) {
        const int delay = c.delays[i];
        const float y = TranslateOf(*menu->GetItem(i));
        const std::string where = std::to_string(c.items) + " items, item " + std::to_string(i) + " at " +
                                  std::to_string(now) + " ms";
        // Each slide lasts 200 ms. With a delay of 300 the item stays at its start up to 300, is
        // strictly between at 350 to 450, and is in place from 500.
        if (delay < 0 || now >= delay + 200)
          EXPECT_FLOAT_EQ(y, 0.0f) << where;
        else if (now <= delay)
          EXPECT_FLOAT_EQ(y, start[i]) << where;
        else
          EXPECT_TRUE(y < 0.0f && y > start[i]) << where << ": " << y;
      }
    }
    EXPECT_EQ(menu->GetWindow()->GetAlpha(), 255);
    EXPECT_EQ(menu->GetState(), LauncherMenu::IDLE);
    EXPECT_EQ(menu->GetSelection(), menu->GetItem(menu->GetItemCount() - 1))
        << "the first item without an action (Settings) is selected once the items are in";
    // Must exceed the 800 ms walked above, or the next case would turn the clock back.
    base += 1000;
  }
}

TEST_F(LauncherMenuTest, AnEmptyLayoutGivesOnlySettingsWithoutATip) {
  Helvar::UI::RecordingToolTips tips;
  Helvar::UI::SetToolTipHost(&tips);
  // The one-item layout is the counter-example: it shows that the recorder does see a tip when
  // there is one. With the empty menu, item 0 is Settings itself.
  for (const auto& [xml, count] : {std::pair<std::string, unsigned>{"<menu/>", 1}, {Items(1), 2}}) {
    LauncherMenu* menu = Build(xml);
    ASSERT_EQ(menu->GetItemCount(), count) << xml;
    ItemBase* settings = menu->GetItem(count - 1);
    EXPECT_EQ(settings->GetName(), "Settings");
    EXPECT_EQ(settings->GetType(), LauncherMenu::kSettingsType);
    // Drops whatever was recorded earlier, so that only the mouse entering below counts.
    tips.shown.clear();
    View* first = menu->GetItem(0)->GetView();
    Helvar::UI::MouseEvent enter(Helvar::UI::VIEW_EVENT::MOUSE_ENTER, first, Point{1, 1});
    first->ProcessEvent(enter);
    // A tip shown with empty text counts as none.
    const bool tipped = !tips.shown.empty() && !tips.shown.back().second.empty();
    EXPECT_EQ(tipped, count > 1) << "the hint belongs to the layout's first item: " << xml;
  }
  Helvar::UI::SetToolTipHost(nullptr);
}

TEST_F(LauncherMenuTest, AnActionItemRunsAndStaysUnselected) {
  const std::string record = DesktopSandbox::NewRecord();
  // The quotes keep a recorder path with spaces in one piece.
  LauncherMenu* menu = Build(Items(2, "'" + DesktopSandbox::Recorder() + "' from-menu"));
  ItemBase* item = menu->GetItem(1);
  item->Select(true);
  const std::vector<std::string> lines = DesktopSandbox::WaitForRecord(record);
  // Must stop the test here, since lines[1], the argument passed to the recorder, is read next.
  ASSERT_EQ(lines.size(), 2u) << "the command did not run";
  EXPECT_EQ(lines[1], "from-menu");
  EXPECT_EQ(menu->GetSelection(), nullptr);
  EXPECT_NE(item->GetState(), Helvar::UI::ButtonBase::SELECTED);
}

TEST_F(LauncherMenuTest, SelectingAMenuItemDimsTheOthersAndOpensItsPanel) {
  LauncherMenu* menu = Build(
      "<menu><item><type>1</type><name>Tools</name><panel><descrip>Handy things.</descrip></panel></item>"
      "<item><type>1</type><name>Plain</name></item></menu>");
  ASSERT_EQ(menu->GetItem(0)->Select(true), Helvar::S_OK);
  ASSERT_EQ(menu->GetSelection(), menu->GetItem(0));
  EXPECT_EQ(menu->GetItem(0)->GetView()->GetAlpha(), 255);
  // Dimmed items stay visible at 136 of 255, while the selected one keeps full alpha.
  EXPECT_EQ(menu->GetItem(1)->GetView()->GetAlpha(), 136);
  ASSERT_TRUE(menu->GetInfoPanel());
  EXPECT_TRUE(menu->GetInfoPanel()->GetWindow()->IsShown());
  EXPECT_EQ(sounds.played, std::vector<Helvar::SOUND::TYPE>{Helvar::SOUND::PanelPopup});

  At(1000);
  menu->GetItem(1)->Select(true);  // no panel element: the panel goes
  // The clock has not moved since the selection, so the panel is still closing; it is found hidden
  // only after At(2000).
  EXPECT_EQ(menu->GetInfoPanel()->GetState(), InfoPanel::CLOSING);
  // Leaves no item selected, which is what brings the dimmed ones back.
  menu->GetItem(1)->Select(false);
  At(2000);
  EXPECT_EQ(menu->GetSelection(), nullptr);
  EXPECT_EQ(menu->GetItem(0)->GetView()->GetAlpha(), 255) << "all back to full strength";
  EXPECT_FALSE(menu->GetInfoPanel()->GetWindow()->IsShown());
}

TEST_F(LauncherMenuTest, DismissSlidesTheItemsAwayAndHidesTheWindow) {
  LauncherMenu* menu = Build(Items(3));
  ASSERT_TRUE(menu->Popup(nullptr, Point{400, 300}));
  At(1000);
  // Makes sure there is a selection, so that the null check after Dismiss means something.
  ASSERT_EQ(menu->GetSelection(), menu->GetItem(3));
  ASSERT_TRUE(menu->Dismiss());
  EXPECT_EQ(menu->GetSelection(), nullptr);
  EXPECT_EQ(menu->GetState(), LauncherMenu::DISMISSING);
  // Midway, 200 ms after Dismiss: the items have moved but the window must stay shown until they
  // are gone.
  At(1200);
  EXPECT_LT(TranslateOf(*menu->GetItem(0)), 0.0f);
  EXPECT_TRUE(menu->GetWindow()->IsShown());
  At(1400);
  // The items leave upwards by twice the menu window's height of 414, so the offset ends at -828.
  EXPECT_FLOAT_EQ(TranslateOf(*menu->GetItem(0)), -2.0f * 414);
  EXPECT_FALSE(menu->GetWindow()->IsShown());
  EXPECT_EQ(menu->GetState(), LauncherMenu::IDLE);
}

}  // namespace
}  // namespace zaq
