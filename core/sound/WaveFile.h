#pragma once
// Reads a RIFF/WAVE file into memory: its sample format and its PCM bytes.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "platform/audio/PcmStream.h"

namespace Helvar {

struct WaveSound {
  hlv::platform::audio::PcmFormat format;
  // Whole frames only. Shared with a playback that may outlive a reload.
  std::shared_ptr<const std::vector<std::uint8_t>> samples;
};

// Logs why a file is refused ("Invalid wave format.", "Cannot find data
// chunk.", ...), then a warning naming the file and what is wrong with it,
// then "Failed to load sound file.". A path that is no regular file (a named
// pipe, a device) is never opened. A file whose data chunk declares more
// than 30 s or 16 MiB of samples is refused from its headers, with a warning
// naming it, before any sample is read.
std::optional<WaveSound> LoadWaveFile(const wxString& path);

}  // namespace Helvar
