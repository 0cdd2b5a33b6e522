/*
 * Plays sounds through the flat function with a real sound manager whose output device is a file,
 * so that the recorded bytes can be compared with the samples. The refused call comes first, while
 * a missing file still proves silence.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "core/sound/SoundManagerImpl.h"
#include "core/sound/tests/MemoryConfig.h"
#include "core/sound/tests/WaveBuilder.h"
#include "helvar/api/Hlv1API.h"

using namespace Helvar;
using namespace Helvar::test;

namespace {

TEST(FlatSoundTest, ReservedValueIsRefusedAndNothingReachesTheDevice) {
  Log::GetInstance().SetLogLevel(LOG::ERROR);
  char pattern[] = "/tmp/hlv-flat-sound-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  mkdir((folder + "/Sounds").c_str(), 0700);
  const std::string samples = Pattern(4000);
  WriteFile(folder + "/Sounds/Feedback.ZAQ.Click.wav",
            Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 16)) + Chunk("data", samples)));
  const std::string recording = folder + "/recording.raw";
  // ALSA's file device: whatever is played lands in the file as raw bytes.
  SoundManagerImpl manager(new MemoryConfig, wxString::FromUTF8(folder), "file:'" + recording + "',raw");
  manager.Config(true);
  // Installs the local manager by hand; it has to be taken out again before it goes out of scope.
  SoundManager::INSTANCE = &manager;

  EXPECT_EQ(E_NOTIMPL, Hlv1Sound(1, SOUND::ButtonClick));
  manager.WaitIdle();
  EXPECT_FALSE(std::ifstream(recording).good()) << "silence";

  EXPECT_EQ(S_OK, Hlv1Sound(0, SOUND::ButtonClick));
  // Playback runs on after the call returns, so the file is read only once the manager is idle.
  manager.WaitIdle();
  // Compares the beginning alone, as the device may receive more after the samples.
  EXPECT_EQ(samples, ReadFile(recording).substr(0, samples.size()));
  EXPECT_EQ(E_FAIL, Hlv1Sound(0, SOUND::Kickoff)) << "a sound without a file";

  // The pointer would otherwise dangle once the manager is destroyed.
  SoundManager::INSTANCE = nullptr;
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
