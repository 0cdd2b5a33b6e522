// The General, Appearance, Graphics and About pages and the gesture
// exclusions, seeded with values other than the defaults, each compared
// with the reference picture a developer looked at. The adapter list is
// the one without devices, so that no driver's name reaches a picture.
#include "dialogs/preferences/GestureExclusionDialog.h"
#include "dialogs/preferences/tests/PrefsFixture.h"
#include "shell/engine/RenderEngineGL.h"

namespace Helvar {
namespace testing {
namespace {

// A loader that finds no function, whatever name it is asked for.
void* NoDevices(const char*) { return nullptr; }

class ScreenshotTest : public PrefsTest {
 protected:
  // The loader is static state that outlives the test, so it is cleared here, where it also
  // happens when an ASSERT has left the test body early.
  void TearDown() override {
    UI::RenderEngineGL::SetProcLoader(nullptr);
    PrefsTest::TearDown();
  }
};

TEST_F(ScreenshotTest, ScreenshotOfEachPageAndTheExclusions) {
  StartCore({{"core.xml", SettingsXml({
                              {"General",
                               {{"PressTimeout", "1"}, {"LockingMode", "1"}, {"TouchFriendly", "1"},
                                {"SystemStartDelay", "7"}, {"CheckUpdate", "5"}}},
                              {"Hotkey",
                               {{"GestureType", "3"}, {"GestureSensitive", "2"}, {"HotkeyType", "6"},
                                {"HotkeyChar", "K"}}},
                              {"Appearance",
                               {{"LaunchMode", "0"}, {"LaunchType", "2"}, {"BackgroundDensity", "99"},
                                {"NotificationPosition", "3"}, {"ShowSplash", "0"}, {"Magnification", "40"},
                                {"CameraBreath", "0"}, {"AnalogFilter", "4"}, {"MotionBlur", "3"}}},
                              {"Graphic",
                               {{"DisplayMode", "0"}, {"MultiSampling", "8"}, {"TextureFiltering", "4"},
                                {"StereoMode", "1"}, {"StereoSideMode", "2"}, {"StereoZeroParallax", "10"},
                                {"StereoEyeSeparation", "200"}}},
                          })}});
  // Set before the frame opens, so that the pages are built with this loader already in place.
  UI::RenderEngineGL::SetProcLoader(&NoDevices);
  PreferenceFrame* frame = Open(PREF_PANEL::GENERAL);
  EXPECT_TRUE(LooksLike(frame, "general"));
  wxToolBar* selectors = Selectors(frame);
  // The tool's label and the title of its page differ, as in "Graphics" and "Graphics Settings":
  // the first finds the button, the second tells that the page has changed.
  const struct {
    const char* tool;
    const char* page;
    const char* picture;
  } pages[] = {{"Appearance", "Appearance Settings", "appearance"},
               {"Graphics", "Graphics Settings", "graphics"},
               {"About", "About ZAQ Utils", "about"}};
  for (const auto& page : pages) {
    // An ASSERT, since without the page change the picture would be of the page before.
    ASSERT_TRUE(ClickToolUntil(selectors, ToolId(selectors, page.tool), [&] { return ShownPage(frame) == page.page; }))
        << page.tool;
    EXPECT_TRUE(LooksLike(frame, page.picture));
  }
  // Destroying a top-level window only queues it for deletion; the loop has to run before it
  // leaves wxTopLevelWindows. The exclusions then open with no frame behind them.
  frame->Destroy();
  Pump([] { return wxTopLevelWindows.empty(); });

  GestureExclusionDialog* exclusions = new GestureExclusionDialog(nullptr);
  wxArrayString names;
  for (const char* name : {"game.exe", "slides", "Presenter Console"}) names.push_back(name);
  exclusions->SetExclusion(true, false, names);
  // Shown without ShowModal, which would not return until the dialog closed, so the test can go on
  // to capture it.
  exclusions->Show();
  ASSERT_TRUE(Pump([&] { return exclusions->IsShownOnScreen(); }));
  EXPECT_TRUE(LooksLike(exclusions, "exclusions"));
}

}  // namespace
}  // namespace testing
}  // namespace Helvar
