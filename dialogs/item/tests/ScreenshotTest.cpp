// The item dialog as an action item and as a real folder, the icon shop on
// the fixture theme with a set selected, and the icon picker, each compared
// with the reference picture a developer looked at.
#include <gtest/gtest.h>

#include <cstdio>

#include <wx/listctrl.h>

#include "dialogs/item/IconPickerDialog.h"
#include "dialogs/item/IconShopDialog.h"
#include "dialogs/item/tests/ItemTestSupport.h"
#include "helvar/dialogs/IconSettingDialog.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace {

using hlv::platform::testing::CaptureScreen;
using hlv::platform::testing::MatchesReference;
using hlv::platform::testing::TestOutputPath;
using testing::FixtureTheme;
using testing::TurnUntil;

// Shows `window`, waits until it is on the screen and has settled, and
// compares its client area with references/<name>.png.
::testing::AssertionResult LooksLike(wxWindow* window, const std::string& name) {
  window->Show();
  if (!TurnUntil([&] { return window->IsShownOnScreen(); })) return ::testing::AssertionFailure() << name << " not shown";
  const std::string capture = TestOutputPath(name + "-capture.png");
  const std::string earlier = TestOutputPath(name + "-earlier.png");
  // Settled once two captures with a turn of the loop between them agree
  // and show more than one colour (a window mapped but not yet drawn is
  // plain black).
  std::remove(capture.c_str());
  const bool settled = TurnUntil([&] {
    // Asked anew each time: the window manager may still move the window.
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    std::rename(capture.c_str(), earlier.c_str());
    return CaptureScreen(capture, origin.x, origin.y, size.x, size.y) &&
           hlv::platform::testing::DifferingPixels(capture, earlier, "0%") == 0 &&
           hlv::platform::testing::ProgramOutput({"identify", "-format", "%k", capture}) != "1";
  });
  std::remove(earlier.c_str());
  if (!settled) return ::testing::AssertionFailure() << name << " never settled";
  window->Hide();
  return MatchesReference(capture, "dialogs/item/tests/references/" + name + ".png", "10%", 0.01);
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
