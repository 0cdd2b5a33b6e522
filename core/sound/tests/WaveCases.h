/*
 * Builds small WAVE files in memory, sound and malformed, and pairs them with the log lines or the
 * decoded format they must lead to. WaveFileTest writes a row's bytes to a temporary path, loads
 * them, and compares the log first and the samples after; WaveSeeds uses just the name and the
 * bytes. An empty warning list marks a row as loading, so format, channels and samples are checked
 * on those rows alone.
 */
#pragma once
// The WAVE files the loader's tests read, each with what the loader must
// make of it; the fuzz target starts from the same files.
#include <string>
#include <vector>

#include "WaveBuilder.h"
#include "platform/audio/PcmStream.h"

namespace Helvar::test {

using hlv::platform::audio::SampleFormat;

// 1200 is a multiple of 1, 4, 6 and 8, the frame sizes of the rows that load: 24-bit stereo gives
// 1200 / 6 = 200 frames. It is also even, so Chunk adds no pad byte after it.
inline const std::string kData = Pattern(1200);  // whole frames for every format below

inline const std::string kFmt16 = Chunk("fmt ", FormatBody(1, 2, 44100, 16));

struct WaveCase {
  // Becomes part of the test's name and the seed's file name, so it must be unique and use
  // letters, digits and underscores.
  const char* name;
  std::string file;
  // Empty: loads. "{path}" stands for the file's path.
  std::vector<std::string> warnings;
  // The defaults describe kData behind kFmt16; a loading row with another format, such as 8-bit
  // mono, has to override them.
  SampleFormat sample = SampleFormat::S16_LE;
  unsigned channels = 2;
  // Length of the prefix of kData the loader must return. With "xy" appended the chunk holds 1202
  // bytes, 300 frames of 4 and 2 left over, so 1200 still applies.
  std::size_t bytes = 1200;
};

// The line that names a refused file and says what is wrong with it.
inline std::string Refused(const std::string& reason) { return "Sound file \"{path}\" is refused: " + reason + "."; }

// Warnings are compared in full and in order. The test adds the level prefix and the closing error
// line itself, so a row lists neither. Two rows use Chunk's length override to declare more than
// is there: 0xFFFFFFF0 shows up as 4294967280 in the reason, and 1201 is one byte past the 1200
// present.
inline std::vector<WaveCase> Cases() {
  return {
      {"fmt16", Riff(kFmt16 + Chunk("data", kData)), {}},
      {"fmt18", Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 16) + Le(0, 2)) + Chunk("data", kData)), {}},
      {"fmt40_extensible_24bit",
       Riff(Chunk("fmt ", ExtensibleBody(1, 2, 48000, 24)) + Chunk("data", kData)), {}, SampleFormat::S24_3LE},
      {"extensible_float", Riff(Chunk("fmt ", ExtensibleBody(3, 1, 48000, 32)) + Chunk("data", kData)), {},
       SampleFormat::FLOAT_LE, 1},
      {"odd_list_chunk_first", Riff(Chunk("LIST", "abc") + kFmt16 + Chunk("data", kData)), {}},
      {"junk_before_fmt_and_bext_after",
       Riff(Chunk("JUNK", std::string(28, '\0')) + kFmt16 + Chunk("bext", "x") + Chunk("data", kData)), {}},
      {"8bit_mono", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 8)) + Chunk("data", kData)), {}, SampleFormat::U8, 1},
      {"24bit", Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 24)) + Chunk("data", kData)), {}, SampleFormat::S24_3LE},
      {"32bit", Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 32)) + Chunk("data", kData)), {}, SampleFormat::S32_LE},
      {"float", Riff(Chunk("fmt ", FormatBody(3, 2, 44100, 32)) + Chunk("data", kData)), {}, SampleFormat::FLOAT_LE},
      {"partial_last_frame_dropped", Riff(kFmt16 + Chunk("data", kData + "xy")), {}},
      {"no_data_chunk", Riff(kFmt16 + Chunk("LIST", "abcd")),
       {"Cannot find data chunk.", Refused("it has no data chunk")}},
      {"data_beyond_file_end", Riff(kFmt16 + Chunk("data", kData, 0xFFFFFFF0)),
       {"Cannot load WAVE data.", "Cannot find data chunk.",
        Refused("its data chunk declares 4294967280 bytes, but the file ends 1200 bytes after its header")}},
      {"data_one_byte_short", Riff(kFmt16 + Chunk("data", kData, 1201)),
       {"Cannot load WAVE data.", "Cannot find data chunk.",
        Refused("its data chunk declares 1201 bytes, but the file ends 1200 bytes after its header")}},
      {"zero_channels", Riff(Chunk("fmt ", FormatBody(1, 0, 44100, 16)) + Chunk("data", kData)),
       {"Invalid wave format.", Refused("its format gives 0 channels at 44100 samples a second")}},
      {"zero_rate", Riff(Chunk("fmt ", FormatBody(1, 2, 0, 16)) + Chunk("data", kData)),
       {"Invalid wave format.", Refused("its format gives 2 channels at 0 samples a second")}},
      {"zero_bits", Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 0)) + Chunk("data", kData)),
       {"Invalid wave format.",
        Refused("its samples (format tag 1, 0 bits) are neither 8, 16, 24 or 32-bit PCM nor 32-bit float")}},
      {"compressed", Riff(Chunk("fmt ", FormatBody(2, 2, 44100, 4)) + Chunk("data", kData)),
       {"Invalid wave format.",
        Refused("its samples (format tag 2, 4 bits) are neither 8, 16, 24 or 32-bit PCM nor 32-bit float")}},
      {"short_fmt", Riff(Chunk("fmt ", Le(1, 2) + Le(2, 2)) + Chunk("data", kData)),
       {"Invalid wave format.", Refused("its format chunk is cut short")}},
      {"data_before_fmt", Riff(Chunk("data", kData) + kFmt16),
       {"Invalid wave format.", Refused("its data chunk comes before its format chunk")}},
      {"not_riff", "RIFX" + Riff(kFmt16).substr(4),
       {"Invalid RIFF/WAVE header.", Refused("it does not begin with a RIFF/WAVE header")}},
      {"empty_file", "", {"Invalid RIFF/WAVE header.", Refused("it does not begin with a RIFF/WAVE header")}},
  };
}

}  // namespace Helvar::test
