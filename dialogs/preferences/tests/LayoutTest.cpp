// Each page of the preferences frame and the gesture exclusions at scale 1
// and 2 and on scaled desktops: every control inside its parent, every text
// field and list heading fitting its text, and no complaint of the toolkit
// while each opens.
#include <string>
#include <tuple>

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

}  // namespace
}  // namespace testing
}  // namespace Helvar
