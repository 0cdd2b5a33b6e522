// The item dialog as an action item and as a real folder, the icon shop on
// the fixture theme with a set selected, and the icon picker, each compared
// with the reference picture a developer looked at.
#include <gtest/gtest.h>

#include <wx/listctrl.h>

#include "dialogs/item/IconPickerDialog.h"
#include "dialogs/item/IconShopDialog.h"
#include "dialogs/item/tests/ItemTestSupport.h"
#include "helvar/dialogs/IconSettingDialog.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace {

using hlv::platform::testing::ClientArea;
using hlv::platform::testing::ScreenMatchesReference;
using testing::FixtureTheme;
using testing::TurnUntil;

// Shows `window`, waits until it is on the screen, and compares its client
// area with references/<name>.png until it matches.
::testing::AssertionResult LooksLike(wxWindow* window, const std::string& name) {
  window->Show();
  if (!TurnUntil([&] { return window->IsShownOnScreen(); })) return ::testing::AssertionFailure() << name << " not shown";
  const ::testing::AssertionResult looks =
      ScreenMatchesReference([&] { return ClientArea(*window); }, "dialogs/item/tests/references/" + name + ".png",
                             "10%", 0.01, testing::Turn);
  window->Hide();
  return looks;
}

TEST(Screenshot, ItemDialogShopAndPicker) {
  FixtureTheme theme;
  {
    IconSettingDialog dialog(nullptr, theme.config);
    dialog.SetIconName("Terminal");
    dialog.SetIconPath({"./Images/icon/home_normal.png", "", ""});
    dialog.SetMenuType(ICON_MENU::NONE);
    dialog.SetActionType(5);
    dialog.SetActionCommand("xterm -e top");
    dialog.SetActionExtra(1);
    dialog.CheckOption();
    EXPECT_TRUE(LooksLike(&dialog, "item-action"));
  }
  {
    IconSettingDialog dialog(nullptr, theme.config);
    dialog.SetIconName("Music");
    dialog.SetMenuType(ICON_MENU::REAL_FOLDER);
    dialog.SetFolderPath("/srv/music");
    dialog.SetFolderExtra(0x100);
    dialog.SetPanelType(1);
    dialog.SetPanelText("Albums and playlists");
    dialog.CheckOption();
    EXPECT_TRUE(LooksLike(&dialog, "item-folder"));
  }
  {
    IconShopDialog shop(nullptr, theme.config);
    auto* list = testing::Named<wxListCtrl>(&shop, "ID_LISTVIEW_ICON");
    shop.Show();
    ASSERT_TRUE(TurnUntil([&] { return !shop.IsLoadingIcons(); }));
    ASSERT_TRUE(TurnUntil(testing::SelectListItem([&] { return list; }, list->FindItem(-1, "home"))));
    // The pointer away from the preview, which shows the normal state.
    testing::PointerTo(list, wxPoint(list->GetSize().x - 4, list->GetSize().y - 4));
    EXPECT_TRUE(LooksLike(&shop, "icon-shop"));
  }
  {
    IconPickerDialog picker(nullptr);
    picker.SetIconPath({"/usr/share/pixmaps/a.png", "", "/usr/share/pixmaps/a_press.png"});
    EXPECT_TRUE(LooksLike(&picker, "icon-picker"));
  }
}

}  // namespace
}  // namespace Helvar
