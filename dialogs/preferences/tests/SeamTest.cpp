// The host service that plug-ins and the theme's menus call opens the real
// frame on the page asked for, over a launcher that it hides first.
#include <wx/frame.h>

#include <vector>

#include "api/host/tests/FakeSeams.h"
#include "dialogs/preferences/tests/PrefsFixture.h"
#include "helvar/Resources.h"
#include "helvar/api/HostServices.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace testing {
namespace {

using SeamTest = PrefsTest;

TEST_F(SeamTest, FramePrivateShowPreferenceHidesTheLauncherAndShowsAppearance) {
  StartCore();
  FakeLauncher launcher;
  launcher.window = new wxFrame(nullptr, wxID_ANY, "launcher");
  ASSERT_TRUE(PrivateShowPreference(PREF_PANEL::APPEARANCE));
  EXPECT_EQ(launcher.shows, std::vector<bool>{false}) << "the launcher hides first";
  PreferenceFrame* frame = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* preferences = dynamic_cast<PreferenceFrame*>(window)) frame = preferences;
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(Pump([&] {
    return !hlv::platform::testing::SearchWindows({"--onlyvisible", "--name", "^Preferences - ZAQ Utils$"})
                .empty();
  })) << "mapped";
  EXPECT_EQ(ShownPage(frame), "Appearance Settings");
  EXPECT_EQ(frame->GetParent(), launcher.window);
  EXPECT_EQ(g_modal_reference, frame) << "the launcher ignores show requests while the frame is open";
  frame->Destroy();
  EXPECT_TRUE(Pump([] { return g_modal_reference == nullptr; }));
}

}  // namespace
}  // namespace testing
}  // namespace Helvar
