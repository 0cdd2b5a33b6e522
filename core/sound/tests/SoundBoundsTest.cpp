// What a sound may cost: a file past the length or byte bound is refused
// from its headers with a warning naming it, a file several slots name is
// read once, and the preview reads on a thread of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../log/tests/StdoutCapture.h"
#include "../SoundManagerImpl.h"
#include "../SoundPreview.h"
#include "../WaveFile.h"
#include "BlockingPipe.h"
#include "MemoryConfig.h"
#include "RecordingHome.h"
#include "WaveBuilder.h"
#include "helvar/Log.h"

using namespace Helvar;
using namespace Helvar::test;

namespace {

[[maybe_unused]] auto* const kHome = ::testing::AddGlobalTestEnvironment(new RecordingHome);

long PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A wave file whose data chunk declares `dataBytes` and holds them as a
// hole: the file costs no disk, and reading it costs what the data would.
std::string SparseWave(const std::string& path, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                       std::uint64_t dataBytes) {
  const std::string header = "RIFF" + Le(static_cast<std::uint32_t>(dataBytes + 36), 4) + "WAVE" +
                             Chunk("fmt ", FormatBody(1, channels, rate, bits)) + "data" +
                             Le(static_cast<std::uint32_t>(dataBytes), 4);
  WriteFile(path, header);
  std::filesystem::resize_file(path, header.size() + dataBytes);
  return path;
}

std::size_t CountContaining(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

class SoundBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::GetInstance().SetLogLevel(LOG::WARNING);
    folder = RecordingHome::Folder() + "/bounds";
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string folder;
};

TEST_F(SoundBoundsTest, LengthAndByteBoundsRefuseFromTheHeaders) {
  constexpr std::uint64_t kMiB = 1u << 20;
  const struct {
    const char* name;
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t bits;
    std::uint64_t bytes;
    bool loads;
  } rows[] = {
      {"thirty seconds of 16-bit stereo", 2, 44100, 16, 30ull * 44100 * 4, true},
      {"a frame past thirty seconds", 2, 44100, 16, 30ull * 44100 * 4 + 4, false},
      {"16 MiB of 32-bit stereo at 192 kHz (11 s)", 2, 192000, 32, 16 * kMiB, true},
      {"a frame past 16 MiB (11 s)", 2, 192000, 32, 16 * kMiB + 8, false},
      {"1 GiB of 16-bit stereo", 2, 44100, 16, 1024 * kMiB, false},
  };
  for (const auto& row : rows) {
    const std::string path = SparseWave(folder + "/bound.wav", row.channels, row.rate, row.bits, row.bytes);
    StdoutCapture capture;
    const std::optional<WaveSound> sound = LoadWaveFile(wxString::FromUTF8(path));
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(sound.has_value(), row.loads) << row.name;
    if (row.loads) {
      EXPECT_EQ(sound->samples->size(), row.bytes) << row.name;
      EXPECT_TRUE(lines.empty()) << row.name << ": " << lines[0];
    } else {
      ASSERT_EQ(lines.size(), 2u) << row.name;
      EXPECT_EQ(lines[0].rfind("[W] <Helvar> : Sound file \"" + path + "\" is refused: it holds ", 0), 0u)
          << row.name << ": " << lines[0];
      EXPECT_NE(lines[0].find("(30 s, 16 MiB)"), std::string::npos) << lines[0];
      EXPECT_EQ(lines[1], "[E] <Helvar> : Failed to load sound file.");
    }
  }
}

// Four slots on one 1 GiB file: refused once, from its headers, without the
// gigabytes a read would cost each slot.
TEST_F(SoundBoundsTest, OneHugeFileInFourSlotsIsReadOnceAndRefused) {
  const std::string huge = SparseWave(folder + "/huge.wav", 2, 44100, 16, 1u << 30);
  auto* config = new MemoryConfig;
  for (const wchar_t* slot : {L"ButtonClick", L"MenuPopup", L"PanelPopup", L"AlertPopup"})
    config->SetString(L"Path", slot, wxString::FromUTF8(huge));
  Log::GetInstance().SetLogLevel(LOG::VERBOSE);
  const long before = PeakResidentKilobytes();
  StdoutCapture capture;
  SoundManagerImpl manager(config, wxString::FromUTF8(folder));
  manager.Config(true);
  const std::vector<std::string> lines = capture.Lines();
  EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024) << "kB more at the peak";
  EXPECT_EQ(CountContaining(lines, "File path = " + huge), 1u);
  EXPECT_EQ(CountContaining(lines, "Sound file \"" + huge + "\" is refused"), 1u);
  EXPECT_FALSE(manager.Play(SOUND::MenuPopup));
}

TEST_F(SoundBoundsTest, TwoSlotsOnOneFileReadItOnceAndBothPlayIt) {
  const std::string data = Pattern(4000);
  WriteFile(folder + "/shared.wav", Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 16)) + Chunk("data", data)));
  auto* config = new MemoryConfig;
  // Two spellings of one file: relative with Windows separators, and with a dot.
  config->SetString(L"Path", L"MenuPopup", L"sub\\..\\shared.wav");
  config->SetString(L"Path", L"PanelPopup", L"./shared.wav");
  std::filesystem::create_directories(folder + "/sub");
  Log::GetInstance().SetLogLevel(LOG::VERBOSE);
  StdoutCapture capture;
  SoundManagerImpl manager(config, wxString::FromUTF8(folder));
  manager.Config(true);
  EXPECT_EQ(CountContaining(capture.Lines(), "shared.wav"), 1u);
  Log::GetInstance().SetLogLevel(LOG::WARNING);
  for (const SOUND::TYPE type : {SOUND::MenuPopup, SOUND::PanelPopup}) {
    std::remove(RecordingHome::Recording().c_str());
    ASSERT_TRUE(manager.Play(type));
    manager.WaitIdle();
    EXPECT_EQ(ReadFile(RecordingHome::Recording()).substr(0, data.size()), data);
  }
}

// The preview's caller is back before the file is even opened.
TEST_F(SoundBoundsTest, PreviewReadsTheFileOffTheCallersThread) {
  SoundPreview preview("hlv_no_such_device");
  EXPECT_TRUE(ReturnsBeforeThePipeIsOpened(folder + "/pipe.wav",
                                           [&] { preview.Play(wxString::FromUTF8(folder + "/pipe.wav")); }));
}

}  // namespace
