// A click on a real image button reaches ALSA: the sound manager plays its
// "ButtonClick" file into a recording default device.
#include <gtest/gtest.h>

#include "core/sound/SoundManagerImpl.h"
#include "core/sound/tests/MemoryConfig.h"
#include "core/sound/tests/RecordingHome.h"
#include "helvar/Log.h"
#include "helvar/ui/ImageButton.h"
#include "ui/view/tests/ViewTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

// Writes a WAV file where the sound manager looks for the click, presses an image button and
// compares the recorded device output with the samples written. The recording environment is
// registered during static initialisation, so GoogleTest sets it up before the test runs; it also
// owns and deletes the object.
[[maybe_unused]] auto* const kHome = ::testing::AddGlobalTestEnvironment(new test::RecordingHome);

TEST(ButtonSound, PressPlaysTheClickThroughAlsa) {
  Log::GetInstance().SetLogLevel(LOG::WARNING);
  const std::string program = test::RecordingHome::Folder() + "/program";
  const std::string data = test::Pattern(4000);
  test::WriteFile(program + "/Sounds/Feedback.ZAQ.Click.wav",
                  test::Riff(test::Chunk("fmt ", test::FormatBody(1, 2, 44100, 16)) + test::Chunk("data", data)));
  SoundManagerImpl manager(new test::MemoryConfig, wxString::FromUTF8(program), "default");
  manager.Config(true);
  SoundManager::INSTANCE = &manager;

  View* root = MakeView(Rect{0, 0, 40, 40});
  ImageButton* button = ImageButton::CreateInstance(root, Rect{0, 0, 40, 40}, L"click", 1, &HLV_MODULE);
  ASSERT_TRUE(button);
  // No release follows, since the press alone starts the sound.
  MouseEvent press(513, root, Point{10, 10});
  root->ProcessEvent(press);
  EXPECT_EQ(button->GetState(), ButtonBase::PRESSED);
  // The recording is read below, so playback has to be finished first.
  manager.WaitIdle();
  // The manager is a local object; clearing the global pointer keeps it from outliving the
  // manager.
  SoundManager::INSTANCE = nullptr;

  const std::string recorded = test::ReadFile(test::RecordingHome::Recording());
  ASSERT_GE(recorded.size(), data.size());
  // Only the beginning is compared, because the recording may be longer than the samples.
  EXPECT_EQ(recorded.substr(0, data.size()), data);
  button->Destroy();
  root->Destroy();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
