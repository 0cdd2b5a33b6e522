// The item dialog (as an action and as a folder), the icon shop and the icon
// picker at scale 1 and 2 and on scaled desktops: every control inside its
// parent, every text field as tall as its text, and no complaint of the
// toolkit while each opens.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "dialogs/item/IconPickerDialog.h"
#include "dialogs/item/IconShopDialog.h"
#include "dialogs/item/tests/ItemTestSupport.h"
#include "helvar/Resources.h"
#include "helvar/dialogs/IconSettingDialog.h"
#include "platform/window/tests/LayoutCheck.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace {

using testing::FixtureTheme;
using testing::TurnUntil;

struct Opening {
  const char* name;
  // Returns the dialog still hidden; the test shows it and destroys it before the theme goes.
  std::function<std::unique_ptr<wxDialog>(const FixtureTheme&)> open;
};

// Fills the action, folder and panel fields alike whatever the menu type, so the two item cases
// differ in `menu` alone. CheckOption comes last, once every setter has run.
std::unique_ptr<wxDialog> ItemDialog(const FixtureTheme& theme, ICON_MENU::TYPE menu) {
  auto dialog = std::make_unique<IconSettingDialog>(nullptr, theme.config);
  dialog->SetIconName("Terminal");
  dialog->SetIconPath({"./Images/icon/home_normal.png", "", ""});
  dialog->SetMenuType(menu);
  dialog->SetActionType(2);
  dialog->SetActionCommand("/etc/hostname");
  dialog->SetPanelType(1);
  dialog->SetPanelText("Albums and playlists");
  dialog->CheckOption();
  return dialog;
}

// The tests pick an entry by its index, and its name becomes part of the test's name, so names
// must be unique and made of letters and digits.
const Opening kOpenings[] = {
    {"ItemAction", [](const FixtureTheme& theme) { return ItemDialog(theme, ICON_MENU::NONE); }},
    {"ItemFolder", [](const FixtureTheme& theme) { return ItemDialog(theme, ICON_MENU::REAL_FOLDER); }},
    {"IconShop", [](const FixtureTheme& theme) { return std::make_unique<IconShopDialog>(nullptr, theme.config); }},
    {"IconPicker",
     [](const FixtureTheme&) {
       auto picker = std::make_unique<IconPickerDialog>(nullptr);
       // The hover path in the middle stays empty, so the layout is checked with both filled and
       // empty fields.
       picker->SetIconPath({"/usr/share/pixmaps/a.png", "", "/usr/share/pixmaps/a_press.png"});
       return picker;
     }},
};

// The parameter is the scale and an index into kOpenings.
class ItemLayout : public ::testing::TestWithParam<std::tuple<double, int>> {};

TEST_P(ItemLayout, EveryControlIsInsideAndTheToolkitDoesNotComplain) {
  const double scale = std::get<0>(GetParam());
  // kDesktopScale marks the case that takes its scale from the desktop. It arrives unchanged from
  // the parameter list, so comparing doubles with == is exact here. Either way the scale is
  // settled before any dialog is built.
  if (scale == hlv::platform::testing::kDesktopScale)
    ASSERT_TRUE(hlv::platform::testing::FollowsTheDesktop(HLV_FACTOR_SCALE));
  else
    HLV_FACTOR_SCALE = scale;
  const Opening& opening = kOpenings[std::get<1>(GetParam())];
  FixtureTheme theme;
  // Starts before the dialog is made, so complaints from its construction are caught as well as
  // those from showing it.
  hlv::platform::testing::StderrCapture errors;
  std::unique_ptr<wxDialog> dialog = opening.open(theme);
  dialog->Show();
  ASSERT_TRUE(TurnUntil([&] { return dialog->IsShownOnScreen(); })) << opening.name;
  // Being on the screen does not mean the layout is finished, so pending events are handled before
  // anything is measured.
  for (int i = 0; i < 3; ++i) hlv::platform::testing::Settle();
  EXPECT_TRUE(hlv::platform::testing::ChildrenInsideParents(dialog.get())) << opening.name;
  EXPECT_TRUE(hlv::platform::testing::TextFitsItsControls(dialog.get())) << opening.name;
  hlv::platform::testing::LeaveDesktopPicture(*dialog, opening.name);
  dialog->Hide();
  // Destroyed before the captured text is read, so that complaints made while closing count too.
  dialog.reset();
  EXPECT_TRUE(hlv::platform::testing::NoToolkitComplaints(errors.Text())) << opening.name;
}

// Three scales times four openings give twelve cases; a new entry in kOpenings joins at every
// scale by itself.
INSTANTIATE_TEST_SUITE_P(Dialogs, ItemLayout,
                         ::testing::Combine(::testing::Values(1.0, 2.0, hlv::platform::testing::kDesktopScale),
                                            ::testing::Range(0, static_cast<int>(std::size(kOpenings)))),
                         [](const ::testing::TestParamInfo<std::tuple<double, int>>& info) {
                           return std::string(kOpenings[std::get<1>(info.param)].name) +
                                  hlv::platform::testing::ScaleCaseName(std::get<0>(info.param));
                         });

}  // namespace
}  // namespace Helvar
