#pragma once
// Playback of one buffer of PCM frames on a sound device: the stand-in for
// the wave-out device of one sound.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace hlv::platform::audio {

enum class SampleFormat { U8, S16_LE, S24_3LE, S32_LE, FLOAT_LE };

struct PcmFormat {
  SampleFormat sample;
  unsigned channels;
  unsigned rate;
};

// Bytes of one sample of the format.
unsigned SampleBytes(SampleFormat sample);

class PcmStream {
 public:
  // Opens `device` for playback of `format`, laid out as the stock command
  // line player lays it out (about half a second of buffer in four
  // periods). Null with the system's reason in `error` when the device does
  // not open or refuses the format.
  static std::unique_ptr<PcmStream> Open(const std::string& device, const PcmFormat& format, std::string& error);
  ~PcmStream();  // closes the device
  PcmStream(const PcmStream&) = delete;
  PcmStream& operator=(const PcmStream&) = delete;

  // Plays the whole frames of `data` and returns once the last of them has
  // been played out (nothing is added after it). Once `stop` is set it
  // drops what is queued and returns within a few milliseconds. False with
  // the system's reason in `error` on a device failure.
  bool Play(const std::uint8_t* data, std::size_t bytes, const std::atomic<bool>& stop, std::string& error);

 private:
  struct Device;
  explicit PcmStream(std::unique_ptr<Device> device);
  std::unique_ptr<Device> device_;
};

}  // namespace hlv::platform::audio
