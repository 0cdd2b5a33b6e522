#pragma once
// The WAVE files the loader's tests read, each with what the loader must
// make of it; the fuzz target starts from the same files.
#include <string>
#include <vector>

#include "WaveBuilder.h"
#include "platform/audio/PcmStream.h"

namespace Helvar::test {

using hlv::platform::audio::SampleFormat;

inline const std::string kData = Pattern(1200);  // whole frames for every format below

inline const std::string kFmt16 = Chunk("fmt ", FormatBody(1, 2, 44100, 16));

struct WaveCase {
  const char* name;
  std::string file;
  std::vector<std::string> warnings;  // empty: loads
  SampleFormat sample = SampleFormat::S16_LE;
  unsigned channels = 2;
  std::size_t bytes = 1200;
};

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
      {"no_data_chunk", Riff(kFmt16 + Chunk("LIST", "abcd")), {"Cannot find data chunk."}},
      {"data_beyond_file_end", Riff(kFmt16 + Chunk("data", kData, 0xFFFFFFF0)),
       {"Cannot load WAVE data.", "Cannot find data chunk."}},
      {"data_one_byte_short", Riff(kFmt16 + Chunk("data", kData, 1201)),
       {"Cannot load WAVE data.", "Cannot find data chunk."}},
      {"zero_channels", Riff(Chunk("fmt ", FormatBody(1, 0, 44100, 16)) + Chunk("data", kData)),
       {"Invalid wave format."}},
      {"zero_rate", Riff(Chunk("fmt ", FormatBody(1, 2, 0, 16)) + Chunk("data", kData)), {"Invalid wave format."}},
      {"zero_bits", Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 0)) + Chunk("data", kData)), {"Invalid wave format."}},
      {"compressed", Riff(Chunk("fmt ", FormatBody(2, 2, 44100, 4)) + Chunk("data", kData)), {"Invalid wave format."}},
      {"short_fmt", Riff(Chunk("fmt ", Le(1, 2) + Le(2, 2)) + Chunk("data", kData)), {"Invalid wave format."}},
      {"data_before_fmt", Riff(Chunk("data", kData) + kFmt16), {"Invalid wave format."}},
      {"not_riff", "RIFX" + Riff(kFmt16).substr(4), {"Invalid RIFF/WAVE header."}},
      {"empty_file", "", {"Invalid RIFF/WAVE header."}},
  };
}

}  // namespace Helvar::test
