// Writes the seed inputs of the WAVE fuzz target into a folder: the loader
// tests' files, and kinds of file beyond them, so that the target starts
// from every layout the loader meets:  wave_seeds <folder>
#include <string>
#include <utility>
#include <vector>

#include "WaveCases.h"

namespace {

using namespace Helvar::test;

// Encodings the loader refuses, layouts it passes over, and lengths that
// lie either way; `data` holds whole frames of every format below.
std::vector<std::pair<std::string, std::string>> MoreKinds() {
  const std::string data = Pattern(1440);
  return {
      {"mulaw_with_fact", Riff(Chunk("fmt ", FormatBody(7, 1, 8000, 8)) + Chunk("fact", Le(1440, 4)) +
                               Chunk("data", data))},
      {"alaw", Riff(Chunk("fmt ", FormatBody(6, 1, 8000, 8)) + Chunk("data", data))},
      {"six_channels_extensible", Riff(Chunk("fmt ", ExtensibleBody(1, 6, 48000, 24)) + Chunk("data", data))},
      {"float64", Riff(Chunk("fmt ", FormatBody(3, 2, 96000, 64)) + Chunk("data", data))},
      {"mono_8khz", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16)) + Chunk("data", data))},
      {"two_fmt_chunks", Riff(kFmt16 + Chunk("fmt ", FormatBody(1, 1, 22050, 8)) + Chunk("data", data))},
      {"odd_cue_before_data", Riff(kFmt16 + Chunk("cue ", "12345") + Chunk("data", data))},
      {"empty_data", Riff(kFmt16 + Chunk("data", ""))},
      {"riff_shorter_than_file", "RIFF" + Le(20, 4) + "WAVE" + kFmt16 + Chunk("data", data)},
      {"riff_longer_than_file", "RIFF" + Le(0xFFFFFFF0u, 4) + "WAVE" + kFmt16 + Chunk("data", data)},
      {"data_declares_4gb", Riff(kFmt16 + Chunk("data", data, 0xFFFFFFFFu))},
      {"cut_inside_fmt", Riff(kFmt16).substr(0, 24)},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  for (const WaveCase& c : Cases()) WriteFile(folder + "/" + c.name + ".wav", c.file);
  for (const auto& [name, file] : MoreKinds()) WriteFile(folder + "/" + name + ".wav", file);
  return 0;
}
