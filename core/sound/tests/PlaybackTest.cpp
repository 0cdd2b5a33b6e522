/*
 * Plays wave files through SoundManagerImpl and compares the bytes that reach the recorder with
 * those in the file, or with what aplay sends for the same file. The usual path is to write the
 * files, build a manager, play, and call WaitIdle before reading the recording, since playback
 * runs on other threads. All tests share one recording file, so it is removed before each fixture
 * test and before aplay runs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../log/tests/StdoutCapture.h"
#include "../SoundManagerImpl.h"
#include "MemoryConfig.h"
#include "RecordingHome.h"
#include "WaveBuilder.h"
#include "helvar/Log.h"

using namespace Helvar;
using namespace Helvar::test;

namespace {

// Registered during static initialisation, so it is in place before the tests run; GoogleTest owns
// and deletes the object.
[[maybe_unused]] auto* const kHome = ::testing::AddGlobalTestEnvironment(new RecordingHome);

// What the stock command line player writes into the recorder for `wav`.
std::string PlayedByAplay(const std::string& wav) {
  // Without this, an aplay that wrote nothing would leave the manager's own recording to be
  // compared with itself.
  std::remove(RecordingHome::Recording().c_str());
  EXPECT_EQ(std::system(("aplay -q '" + wav + "'").c_str()), 0);
  return ReadFile(RecordingHome::Recording());
}

class PlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::GetInstance().SetLogLevel(LOG::WARNING);
    program = RecordingHome::Folder() + "/program";
    click = program + "/Sounds/Feedback.ZAQ.Click.wav";
    std::remove(RecordingHome::Recording().c_str());
  }

  std::string Recorded() { return ReadFile(RecordingHome::Recording()); }

  std::unique_ptr<SoundManagerImpl> Manager(MemoryConfig* config, const std::string& device = "default") {
    auto manager = std::make_unique<SoundManagerImpl>(config, wxString::FromUTF8(program), device);
    manager->Config(true);
    return manager;
  }

  std::string program;
  std::string click;
};

struct FormatCase {
  const char* name;
  std::string format;  // the "fmt " chunk
  std::size_t bytes;
  char silence;  // the byte of a silent sample
};

class PlaybackFormatTest : public PlaybackTest, public ::testing::WithParamInterface<FormatCase> {};

// Nothing follows the last sample: a sound ends when its data does (the
// stock player fills up its last period with silence).
TEST_P(PlaybackFormatTest, RecordsTheSamplesAndNothingAfterThem) {
  const std::string data = Pattern(GetParam().bytes);
  // The three-byte LIST chunk makes the loader step over an unknown chunk and its pad byte: 12 + 8
  // + 3 + 1 puts "fmt " at offset 24.
  WriteFile(click, Riff(Chunk("LIST", "odd") + GetParam().format + Chunk("data", data)));
  auto manager = Manager(new MemoryConfig);

  ASSERT_TRUE(manager->Play(SOUND::ButtonClick));
  manager->WaitIdle();
  EXPECT_EQ(Recorded(), data);
  EXPECT_TRUE(IsPaddedWithSilence(PlayedByAplay(click), data, GetParam().silence));
}

// Sizes are whole frames: 44100 bytes at 4 a frame are 11025 frames, a quarter of a second. The
// 3001 one-byte samples give a data chunk of odd length, and unsigned 8-bit sound is silent at
// 0x80, not at 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, PlaybackFormatTest,
    ::testing::Values(FormatCase{"s16_stereo", Chunk("fmt ", FormatBody(1, 2, 44100, 16)), 44100, '\0'},
                      FormatCase{"u8_mono", Chunk("fmt ", FormatBody(1, 1, 8000, 8)), 3001, '\x80'},
                      FormatCase{"s24_extensible", Chunk("fmt ", ExtensibleBody(1, 2, 48000, 24)), 6 * 5000, '\0'},
                      FormatCase{"float_mono", Chunk("fmt ", FormatBody(3, 1, 22050, 32)), 4 * 3000, '\0'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaybackTest, SecondPlayStartsOverFromTheFirstSample) {
  const std::string data = Pattern(4 * 44100);  // one second: still playing when played again
  WriteFile(click, Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 16)) + Chunk("data", data)));
  auto manager = Manager(new MemoryConfig);
  ASSERT_TRUE(manager->Play(SOUND::ButtonClick));
  ASSERT_TRUE(manager->Play(SOUND::ButtonClick));
  manager->WaitIdle();
  // Must be read before PlayedByAplay, which deletes the recording and writes its own in the same
  // place.
  const std::string ours = Recorded();
  EXPECT_TRUE(IsPaddedWithSilence(PlayedByAplay(click), ours, '\0'));
}

TEST_F(PlaybackTest, SilencedSoundRecordsNothingWhileOthersPlay) {
  const std::string wav = Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 16)) + Chunk("data", Pattern(4000)));
  WriteFile(click, wav);
  WriteFile(program + "/menu.wav", wav);
  auto* config = new MemoryConfig;
  config->SetBool(L"State", L"ButtonClick", false);
  config->SetString(L"Path", L"MenuPopup", L"menu.wav");  // relative: below the program folder
  auto manager = Manager(config);

  EXPECT_FALSE(manager->Play(SOUND::ButtonClick));
  manager->WaitIdle();
  // SetUp removed the recording, so its absence shows that the silenced sound wrote nothing.
  EXPECT_FALSE(std::ifstream(RecordingHome::Recording()).good());

  EXPECT_TRUE(manager->Play(SOUND::MenuPopup));
  manager->WaitIdle();
  EXPECT_EQ(Recorded().substr(0, 4000), Pattern(4000));

  manager->Config(false);  // sounds off: nothing plays
  EXPECT_FALSE(manager->Play(SOUND::MenuPopup));
}

TEST_F(PlaybackTest, WindowsSeparatorsAndAbsolutePathsAreFound) {
  const std::string wav = Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 8)) + Chunk("data", Pattern(800)));
  mkdir((program + "/Sounds/Sub").c_str(), 0700);
  WriteFile(program + "/Sounds/Sub/a.wav", wav);
  WriteFile(RecordingHome::Folder() + "/b.wav", wav);
  auto* config = new MemoryConfig;
  // The literal holds single backslashes, so a.wav is found only if they are read as separators;
  // b.wav lies outside the program folder and is found only if its absolute path is kept.
  config->SetString(L"Path", L"WarnPopup", L"Sounds\\Sub\\a.wav");
  config->SetString(L"Path", L"AlertPopup", wxString::FromUTF8(RecordingHome::Folder() + "/b.wav"));
  auto manager = Manager(config);
  EXPECT_TRUE(manager->Play(SOUND::WarnPopup));
  EXPECT_TRUE(manager->Play(SOUND::AlertPopup));
  manager->WaitIdle();
}

TEST_F(PlaybackTest, NoSoundDeviceWarnsOnceAndPlayReturnsFalse) {
  WriteFile(click, Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 16)) + Chunk("data", Pattern(400))));
  auto manager = Manager(new MemoryConfig, "hlv_no_such_device");
  // Starts after the manager is built, so lines logged while loading are not counted; the one line
  // expected covers both calls to Play.
  StdoutCapture capture;
  EXPECT_FALSE(manager->Play(SOUND::ButtonClick));
  EXPECT_FALSE(manager->Play(SOUND::ButtonClick));
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("[W] <Helvar> : ", 0), 0u) << lines[0];
}

TEST(SoundDefaultsTest, DefaultFileNamesByName) {
  // Config is not called here, so the names come without settings; the lookup is case-sensitive
  // and an unknown name gives an empty string.
  SoundManagerImpl manager(nullptr, L"/nowhere");
  EXPECT_EQ(manager.GetDefault(L"Kickoff"), L"Kickoff.ZAQ.Rennick.wav");
  EXPECT_EQ(manager.GetDefault(L"ButtonClick"), L"Feedback.ZAQ.Click.wav");
  EXPECT_EQ(manager.GetDefault(L"buttonclick"), L"");
  EXPECT_EQ(manager.GetDefault(L"Nothing"), L"");
}

}  // namespace
