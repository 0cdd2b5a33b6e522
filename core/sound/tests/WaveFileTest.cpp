#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../log/tests/StdoutCapture.h"
#include "../WaveFile.h"
#include "WaveBuilder.h"
#include "WaveCases.h"
#include "helvar/Log.h"

using namespace Helvar;
using namespace Helvar::test;
using hlv::platform::audio::SampleFormat;

namespace {

// A file path in a fresh folder, both removed at the end of the scope.
struct TempWavePath {
  TempWavePath() {
    char pattern[] = "/tmp/hlv-wave-XXXXXX";
    folder = mkdtemp(pattern);
    path = folder + "/sound.wav";
  }
  ~TempWavePath() {
    std::remove(path.c_str());
    rmdir(folder.c_str());
  }
  std::string folder;
  std::string path;
};

class WaveFileTest : public ::testing::TestWithParam<WaveCase> {
 protected:
  static void SetUpTestSuite() { Log::GetInstance().SetLogLevel(LOG::WARNING); }
};

TEST_P(WaveFileTest, LoadsOrRefusesWithItsReasons) {
  const WaveCase& c = GetParam();
  const TempWavePath file;
  const std::string& path = file.path;
  WriteFile(path, c.file);

  StdoutCapture capture;
  std::optional<WaveSound> sound = LoadWaveFile(wxString::FromUTF8(path));
  std::vector<std::string> expected;
  for (std::string warning : c.warnings) {
    const std::size_t at = warning.find("{path}");
    if (at != std::string::npos) warning.replace(at, 6, path);
    expected.push_back("[W] <Helvar> : " + warning);
  }
  if (!c.warnings.empty()) expected.push_back("[E] <Helvar> : Failed to load sound file.");
  EXPECT_EQ(capture.Lines(), expected);

  ASSERT_EQ(sound.has_value(), c.warnings.empty());
  if (sound) {
    EXPECT_EQ(sound->format.sample, c.sample);
    EXPECT_EQ(sound->format.channels, c.channels);
    EXPECT_EQ(std::string(sound->samples->begin(), sound->samples->end()), kData.substr(0, c.bytes));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, WaveFileTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Files written by an outside writer, Python's wave module, rather than by
// our own builder: the loader must agree with it on layout and format.
struct PythonWaveCase {
  const char* name;
  int bytesPerSample;
  unsigned channels;
  std::size_t frames;
  SampleFormat sample;
};

class PythonWaveTest : public ::testing::TestWithParam<PythonWaveCase> {};

TEST_P(PythonWaveTest, LoadsWhatPythonWrote) {
  const PythonWaveCase& c = GetParam();
  const TempWavePath file;
  const std::string& path = file.path;
  const std::size_t bytes = c.frames * c.channels * static_cast<std::size_t>(c.bytesPerSample);
  const std::string script = "import wave; w = wave.open('" + path + "', 'wb'); w.setnchannels(" +
                             std::to_string(c.channels) + "); w.setsampwidth(" + std::to_string(c.bytesPerSample) +
                             "); w.setframerate(22050); w.writeframes(bytes((i * 7 + 3) & 255 for i in range(" +
                             std::to_string(bytes) + "))); w.close()";
  ASSERT_EQ(std::system(("python3 -c \"" + script + "\"").c_str()), 0);

  std::optional<WaveSound> sound = LoadWaveFile(wxString::FromUTF8(path));
  ASSERT_TRUE(sound.has_value());
  EXPECT_EQ(sound->format.sample, c.sample);
  EXPECT_EQ(sound->format.channels, c.channels);
  EXPECT_EQ(sound->format.rate, 22050u);
  EXPECT_EQ(std::string(sound->samples->begin(), sound->samples->end()), Pattern(bytes));
}

// The odd 8-bit row ends in an odd data chunk without its pad byte, as
// Python writes it.
INSTANTIATE_TEST_SUITE_P(Writers, PythonWaveTest,
                         ::testing::Values(PythonWaveCase{"u8_mono_odd", 1, 1, 1001, SampleFormat::U8},
                                           PythonWaveCase{"s16_stereo", 2, 2, 500, SampleFormat::S16_LE},
                                           PythonWaveCase{"s24_stereo", 3, 2, 400, SampleFormat::S24_3LE},
                                           PythonWaveCase{"s32_mono", 4, 1, 300, SampleFormat::S32_LE}),
                         [](const auto& info) { return std::string(info.param.name); });

// A path that cannot be opened, or that is no file a sound can be read
// from, is named with the reason; a named pipe nobody writes to is refused
// at once instead of holding the caller.
TEST(WaveFileMissingTest, UnopenedFilesAreNamedWithTheirReason) {
  Log::GetInstance().SetLogLevel(LOG::WARNING);
  const TempWavePath file;
  ASSERT_EQ(mkfifo(file.path.c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string reason;
  } table[] = {
      {"/nonexistent/hlv/sound.wav", "it cannot be opened (No such file or directory)"},
      {file.folder, "it is not a regular file"},
      {file.path, "it is not a regular file"},
      {"/dev/null", "it is not a regular file"},
  };
  for (const auto& row : table) {
    StdoutCapture capture;
    EXPECT_FALSE(LoadWaveFile(wxString::FromUTF8(row.path))) << row.path;
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::string>{"[W] <Helvar> : Cannot open specified file.",
                                        "[W] <Helvar> : Sound file \"" + row.path + "\" is refused: " + row.reason + ".",
                                        "[E] <Helvar> : Failed to load sound file."}))
        << row.path;
  }
}

}  // namespace
