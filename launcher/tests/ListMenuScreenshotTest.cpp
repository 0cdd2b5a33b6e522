// Lists of the default theme on the screen, with the program's fonts: rows
// normal, hovered, pressed, selected and edited with the edit tray open
// beside it, the launcher menu's indicator at its left, against
// launcher/tests/references/list-menu.png; the setting menu with its Option
// row open, the option menu beside it, against option-menu.png.
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <string>

#include "api/itemformat/tests/XmlFixture.h"
#include "helvar/api/ItemBase.h"
#include "launcher/menu/BuiltInMenus.h"
#include "launcher/menu/LauncherMenu.h"
#include "launcher/menu/ListMenu.h"
#include "launcher/tests/ThemeTestSupport.h"
#include "platform/window/tests/XSession.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace zaq {
namespace {

using Helvar::UI::ButtonBase;
using Helvar::UI::Point;

class ListMenuScreenshot : public test::CurrentThemeFixture {
 protected:
  // The screen, once settled, against the reference of that name.
  static void ExpectScreen(const std::string& name) {
    Helvar::UI::test::Pump();
    EXPECT_TRUE(hlv::platform::testing::ScreenMatchesReference(
        [] { return hlv::platform::testing::ScreenBox{0, 0, 1280, 1024}; }, "launcher/tests/references/" + name));
  }
};

TEST_F(ListMenuScreenshot, RowsInEveryStateWithTheTrayOpen) {
  ListMenu* list = ListMenu::Create(
      theme_->GetLauncherMenu(),
      hlv::testing::Parse("<menu><item><name>Normal</name></item><item><name>Hovered</name></item>"
                          "<item><name>Pressed</name></item><item><name>Selected</name></item>"
                          "<item><name>Edited</name></item><item><name>A name too long for one line</name></item>"
                          "</menu>")
          .release());
  ASSERT_TRUE(list);
  ASSERT_TRUE(list->ShowAt(Point{300, 400}));
  At(1000);
  list->GetItem(1)->SetState(ButtonBase::HOVER);
  list->GetItem(2)->SetState(ButtonBase::PRESSED);
  list->GetItem(3)->SetState(ButtonBase::SELECTED);
  ASSERT_EQ(list->GetItem(4)->Edit(true), Helvar::S_OK);
  At(2000);
  ExpectScreen("list-menu.png");
  list->Destroy();
}

// Settings -> Option as a user opens it: every row's name whole on its row.
TEST_F(ListMenuScreenshot, TheOptionMenuBesideTheSettingMenu) {
  SettingMenu* settings = SettingMenu::Create(theme_->GetLauncherMenu());
  ASSERT_TRUE(settings);
  ASSERT_TRUE(settings->ShowAt(Point{300, 400}));
  At(1000);
  ASSERT_EQ(settings->GetItem(0)->GetName(), "Option");
  ASSERT_EQ(settings->GetItem(0)->Select(true), Helvar::S_OK);
  ASSERT_TRUE(dynamic_cast<OptionMenu*>(settings->GetItem(0)->GetMenu())) << "Option opens the option menu";
  At(2000);
  ExpectScreen("option-menu.png");
  settings->Destroy();
}

}  // namespace
}  // namespace zaq
