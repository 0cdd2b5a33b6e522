// The endless column: where the item views stand for a scroll position,
// and where focusing scrolls to.
#include "api/menu/tests/MenuTestSupport.h"

namespace Helvar {
namespace UI {
namespace test {
namespace {

class MenuLayout : public MenuFixture {};

struct LayoutRow {
  const char* name;
  int scroll;             // asked for
  int wrapped;            // the position afterwards
  std::vector<int> tops;  // of the item views, in list order
};

void ExpectLayouts(TestMenu& menu, const std::vector<LayoutRow>& rows) {
  for (const LayoutRow& row : rows) {
    Point position{0, row.scroll};
    menu.LayoutMenu(position);
    EXPECT_EQ(position.y, row.wrapped) << row.name;
    EXPECT_EQ(menu.Tops(), row.tops) << row.name;
  }
}

TEST_F(MenuLayout, AMenuThatFitsStaysCentredAndRotatesByWholeItems) {
  TestMenu* menu = Loaded(MenuOf({"a", "b", "c"}));
  // Three items of 40 and two gaps of 10 in a column of 200.
  ExpectLayouts(*menu, {
                           {"at rest", 0, 0, {30, 80, 130}},
                           {"one item down", 50, 50, {80, 130, 30}},
                           {"part of an item rotates nothing more", 60, 60, {80, 130, 30}},
                           {"two items down", 100, 100, {130, 30, 80}},
                           {"a whole turn", 140, 0, {30, 80, 130}},
                           {"one item up", -50, 100, {130, 30, 80}},
                       });
  EXPECT_EQ(menu->GetVirtualHeight(), 140);
  EXPECT_EQ(menu->GetItemPitch(), 46);
  Destroy(menu);
}

TEST_F(MenuLayout, ATallerMenuWrapsEndlesslyBothWays) {
  TestMenu* menu = Loaded(MenuOf({"a", "b", "c", "d", "e", "f"}));
  ExpectLayouts(*menu, {
                           {"at rest", 0, 0, {0, 50, 100, 150, 200, 250}},
                           {"the last items fill the room above", 100, 100, {100, 150, 200, 250, 0, 50}},
                           {"past a whole turn", 390, 100, {100, 150, 200, 250, 0, 50}},
                           {"up by 30", -30, 270, {-30, 20, 70, 120, 170, 220}},
                           {"up by 130", -130, 170, {170, 220, -30, 20, 70, 120}},
                       });
  EXPECT_EQ(menu->GetVirtualHeight(), 290);
  Destroy(menu);
}

TEST_F(MenuLayout, ItemsOfDifferentHeights) {
  TestMenu* menu = Loaded(MenuOf({"a", "b", "c"}), {20, 60, 30});
  ExpectLayouts(*menu, {
                           {"at rest", 0, 0, {35, 65, 135}},
                           {"past the first", 30, 30, {65, 95, 35}},
                       });
  EXPECT_EQ(menu->GetVirtualHeight(), 130);
  Destroy(menu);
}

TEST_F(MenuLayout, AnEmptyMenuHasNoHeight) {
  TestMenu* menu = TestMenu::Make();
  Point position{3, 70};
  menu->LayoutMenu(position);
  EXPECT_EQ(position, (Point{0, 0}));
  EXPECT_EQ(menu->GetVirtualHeight(), 0);
  EXPECT_EQ(menu->GetItemPitch(), 0);
  Destroy(menu);
}

// Ten items of 40 with gaps of 10: a period of 500 in a column of 200.
TEST_F(MenuLayout, FocusTopBottomAndCentreTheShorterWay) {
  TestMenu* menu = Loaded(MenuOf({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  Point origin{0, 0};
  menu->LayoutMenu(origin);
  auto topOf = [&](unsigned index) { return menu->Tops()[index]; };

  ASSERT_TRUE(menu->FocusItem(menu->GetItem(9), MenuBase::FOCUS_TOP));
  At(250);
  EXPECT_EQ(topOf(9), 0) << "at the top";

  ASSERT_TRUE(menu->FocusItem(menu->GetItem(0), MenuBase::FOCUS_BOTTOM));
  At(500);
  EXPECT_EQ(topOf(0) + 40, 200) << "at the bottom";

  menu->GetMenuView()->ScrollTo(Point{0, 0});
  ASSERT_EQ(menu->ScrollY(), 0);
  ASSERT_TRUE(menu->FocusItem(menu->GetItem(5), MenuBase::FOCUS_CENTER));
  At(625);
  // From 0 the item stands 170 px below its place going back and 330 px
  // going on: halfway the column has moved 42 px back, not 82 on.
  EXPECT_EQ(menu->ScrollY(), 372);
  At(750);
  EXPECT_EQ(topOf(5) + 20, 100) << "centred";

  EXPECT_FALSE(menu->FocusItem(menu->GetItem(5), static_cast<MenuBase::FOCUS_ALIGN>(3)));
  EXPECT_TRUE(menu->FocusItem(nullptr, MenuBase::FOCUS_TOP)) << "only lays out";
  Destroy(menu);
}

}  // namespace
}  // namespace test
}  // namespace UI
}  // namespace Helvar
