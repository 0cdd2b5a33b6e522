// Each page of the preferences frame and the gesture exclusions at scale 1
// and 2 and on scaled desktops: every control inside its parent, every text
// field and list heading fitting its text, and no complaint of the toolkit
// while each opens; then switches through every page.
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <wx/statbox.h>

#include "dialogs/preferences/GestureExclusionDialog.h"
#include "dialogs/preferences/tests/PrefsFixture.h"
#include "helvar/Resources.h"
#include "platform/window/tests/LayoutCheck.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace testing {
namespace {

using hlv::platform::testing::ChildrenInsideParents;
using hlv::platform::testing::FollowsTheDesktop;
using hlv::platform::testing::kDesktopScale;
using hlv::platform::testing::NoToolkitComplaints;
using hlv::platform::testing::StderrCapture;
using hlv::platform::testing::TextFitsItsControls;

// The pages by their numbers, then the exclusions.
const char* const kOpenings[] = {"General", "Appearance", "Graphics", "Sound", "Plugins", "About", "Exclusions"};
constexpr int kExclusions = 6;

class LayoutTest : public PrefsTest, public ::testing::WithParamInterface<std::tuple<double, int>> {};

TEST_P(LayoutTest, EveryControlIsInsideAndTheToolkitDoesNotComplain) {
  const double scale = std::get<0>(GetParam());
  if (scale == kDesktopScale)
    ASSERT_TRUE(FollowsTheDesktop(HLV_FACTOR_SCALE));
  else
    HLV_FACTOR_SCALE = scale;
  const int opening = std::get<1>(GetParam());
  StartCore();
  StderrCapture errors;
  wxWindow* window = nullptr;
  if (opening == kExclusions) {
    window = new GestureExclusionDialog(nullptr);
    window->Show();
    ASSERT_TRUE(Pump([&] { return window->IsShownOnScreen(); }));
  } else {
    window = Open(opening);
    ASSERT_NE(ShownPanel(window), nullptr);
  }
  for (int i = 0; i < 3; ++i) hlv::platform::testing::Settle();
  EXPECT_TRUE(ChildrenInsideParents(window));
  EXPECT_TRUE(TextFitsItsControls(window)) << kOpenings[opening];
  hlv::platform::testing::LeaveDesktopPicture(*window, kOpenings[opening]);
  window->Destroy();
  Pump([] { return wxTopLevelWindows.empty(); });
  EXPECT_TRUE(NoToolkitComplaints(errors.Text()));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<double, int>>& info) {
  return std::string(kOpenings[std::get<1>(info.param)]) +
         hlv::platform::testing::ScaleCaseName(std::get<0>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Openings, LayoutTest,
                         ::testing::Combine(::testing::Values(1.0, 2.0, kDesktopScale), ::testing::Range(0, kExclusions + 1)),
                         CaseName);

// Switching through every page and back: the frame keeps its size, the page
// bar its place on the screen (a click meant for the next page lands on a
// page button), every control stays inside its parent and each page fills
// the box around it (equal gaps on its left, right and bottom).
class PageSwitchTest : public PrefsTest, public ::testing::WithParamInterface<double> {
 protected:
  struct Look {
    wxRect frame, pageBar;
    int left = 0, right = 0, bottom = 0;  // the page's gaps to its box
  };
  static Look LookOf(wxWindow* frame) {
    Look look;
    look.frame = frame->GetScreenRect();
    look.pageBar = Selectors(frame)->GetScreenRect();
    wxWindow* page = ShownPanel(frame);
    const wxStaticBox* box = nullptr;
    for (wxWindow* child : Find<wxWindow>("ID_PANEL_BASE", frame)->GetChildren())
      if (!box) box = dynamic_cast<wxStaticBox*>(child);
    if (!page || !box) return look;
    const wxRect inner = page->GetRect(), outer = box->GetRect();
    look.left = inner.GetLeft() - outer.GetLeft();
    look.right = outer.GetRight() - inner.GetRight();
    look.bottom = outer.GetBottom() - inner.GetBottom();
    return look;
  }
  static std::string Describe(const Look& look) {
    std::ostringstream text;
    text << "frame " << look.frame.x << "," << look.frame.y << " " << look.frame.width << "x" << look.frame.height
         << ", page bar at " << look.pageBar.x << "," << look.pageBar.y << " " << look.pageBar.width << "x"
         << look.pageBar.height << ", page gaps left " << look.left << " right " << look.right << " bottom "
         << look.bottom;
    return text.str();
  }
};

TEST_P(PageSwitchTest, EveryPageFillsTheFrameWhichKeepsItsSizeAndPageBar) {
  HLV_FACTOR_SCALE = GetParam();
  StartCore();
  PreferenceFrame* frame = Open(PREF_PANEL::GENERAL);
  for (int i = 0; i < 3; ++i) hlv::platform::testing::Settle();
  const Look first = LookOf(frame);
  const struct {
    const char* selector;
    const char* title;
  } pages[] = {{"General", "General Settings"}, {"Appearance", "Appearance Settings"},
               {"Graphics", "Graphics Settings"}, {"Sounds", "Sound Settings"},
               {"Plug-ins", "Plug-in Settings"}, {"About", "About ZAQ Utils"}};
  std::vector<int> order = {1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 5, 0};
  wxToolBar* selectors = Selectors(frame);
  for (const int index : order) {
    const auto& page = pages[index];
    ASSERT_TRUE(ClickToolUntil(selectors, ToolId(selectors, page.selector),
                               [&] { return ShownPage(frame) == page.title; }))
        << page.selector;
    const auto kept = [&] {
      const Look look = LookOf(frame);
      return look.frame == first.frame && look.pageBar == first.pageBar && look.right == look.left &&
             look.bottom == look.left;
    };
    // A frame that grows does so once the window manager answers.
    Pump(kept, 3);
    for (int i = 0; i < 3; ++i) hlv::platform::testing::Settle();
    EXPECT_TRUE(kept()) << page.selector << ": " << Describe(LookOf(frame)) << "; at opening " << Describe(first);
    EXPECT_TRUE(ChildrenInsideParents(frame)) << page.selector;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, PageSwitchTest, ::testing::Values(1.0, 2.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return "AtScale" + std::to_string(static_cast<int>(info.param));
                         });

}  // namespace
}  // namespace testing
}  // namespace Helvar
