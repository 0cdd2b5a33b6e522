// A list of the default theme on the screen, with the program's fonts:
// rows normal, hovered, pressed, selected and edited with the edit tray
// open beside it, the launcher menu's indicator at its left, against
// launcher/tests/references/list-menu.png.
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <cstdlib>
#include <string>

#include "api/itemformat/tests/XmlFixture.h"
#include "helvar/api/ItemBase.h"
#include "launcher/menu/LauncherMenu.h"
#include "launcher/menu/ListMenu.h"
#include "launcher/tests/ThemeTestSupport.h"
#include "platform/window/tests/XSession.h"
#include "ui/font/FontEngine.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace zaq {
namespace {

using Helvar::UI::ButtonBase;
using Helvar::UI::Point;

// The program's fonts for every canvas made from now on, before the first
// test counts the live objects.
class ProgramFonts : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* program = std::getenv("HLV_PROGRAM_DIR");
    ASSERT_TRUE(program && Helvar::UI::FontEngine::Initial(std::string(program) + "/Fonts"));
  }
};
[[maybe_unused]] auto* const kFonts = ::testing::AddGlobalTestEnvironment(new ProgramFonts);

class ListMenuScreenshot : public test::CurrentThemeFixture {};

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
  Helvar::UI::test::Pump();
  EXPECT_TRUE(hlv::platform::testing::ScreenMatchesReference(
      [] {
        return hlv::platform::testing::ScreenBox{0, 0, 1280, 1024};
      },
      "launcher/tests/references/list-menu.png"));
  list->Destroy();
}

}  // namespace
}  // namespace zaq
