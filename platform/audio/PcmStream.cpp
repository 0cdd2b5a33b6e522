/*
 * Plays one block of PCM frames through ALSA and can be interrupted while doing so. Open
 * negotiates format, rate and buffer with the device and keeps the results in Device, which Play
 * then uses to size its writes and time its waits. The device is opened non-blocking, so Play does
 * its own waiting in short steps and looks at the stop flag between them. Every failure leaves a
 * text in `error`.
 */
#include "platform/audio/PcmStream.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/AlsaLibrary.h"

namespace hlv::platform::audio {

namespace {

constexpr unsigned kMaxBufferMicros = 500000;
// The longest single wait in Play's loops before the stop flag is looked at again.
constexpr int kPollMillis = 20;

snd_pcm_format_t ToAlsa(SampleFormat sample) {
  switch (sample) {
    case SampleFormat::U8: return SND_PCM_FORMAT_U8;
    case SampleFormat::S16_LE: return SND_PCM_FORMAT_S16_LE;
    case SampleFormat::S24_3LE: return SND_PCM_FORMAT_S24_3LE;
    case SampleFormat::S32_LE: return SND_PCM_FORMAT_S32_LE;
    case SampleFormat::FLOAT_LE: return SND_PCM_FORMAT_FLOAT_LE;
  }
  return SND_PCM_FORMAT_UNKNOWN;
}

std::string Reason(const AlsaFunctions& alsa, const std::string& what, int code) {
  return what + ": " + alsa.strerror(code);
}

}  // namespace

unsigned SampleBytes(SampleFormat sample) {
  switch (sample) {
    case SampleFormat::U8: return 1;
    case SampleFormat::S16_LE: return 2;
    case SampleFormat::S24_3LE: return 3;
    case SampleFormat::S32_LE:
    case SampleFormat::FLOAT_LE: return 4;
  }
  return 0;
}

// Owns the handle, so every early return in Open closes the device through the destructor. The
// reference to the function table stays valid because that table lives as long as the process.
struct PcmStream::Device {
  explicit Device(const AlsaFunctions& functions) : alsa(functions) {}
  ~Device() {
    if (pcm) alsa.pcm_close(pcm);
  }
  const AlsaFunctions& alsa;
  snd_pcm_t* pcm = nullptr;
  std::size_t frameBytes = 0;
  snd_pcm_uframes_t period = 0;
  unsigned rate = 0;
};

PcmStream::PcmStream(std::unique_ptr<Device> device) : device_(std::move(device)) {}

PcmStream::~PcmStream() = default;

std::unique_ptr<PcmStream> PcmStream::Open(const std::string& name, const PcmFormat& format, std::string& error) {
  const AlsaFunctions* functions = Alsa(error);
  if (!functions) {
    // ALSA's strerror is out of reach without the table, so the loader's own text is used. It is
    // read on the right-hand side before the assignment replaces it.
    error = "Cannot open sound device \"" + name + "\": " + error;
    return nullptr;
  }
  const AlsaFunctions& alsa = *functions;
  auto device = std::make_unique<Device>(alsa);
  // A frame is one sample for each channel: S16_LE in stereo gives 2 * 2 = 4 bytes.
  device->frameBytes = std::size_t{SampleBytes(format.sample)} * format.channels;
  // Non-blocking mode makes a write to a full buffer return -EAGAIN instead of waiting, which is
  // what lets Play notice a stop request.
  int rc = alsa.pcm_open(&device->pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (rc < 0) {
    device->pcm = nullptr;
    error = Reason(alsa, "Cannot open sound device \"" + name + "\"", rc);
    return nullptr;
  }
  snd_pcm_t* pcm = device->pcm;
  // Zeroed, as the library's own stack allocation would leave them.
  std::vector<unsigned char> hwBytes(alsa.pcm_hw_params_sizeof());
  auto* hw = reinterpret_cast<snd_pcm_hw_params_t*>(hwBytes.data());
  // The set_rate_near call replaces this with the rate the device really offers. That one is
  // stored for Play, which turns frames into time with it.
  unsigned rate = format.rate;
  unsigned bufferTime = 0;
  if ((rc = alsa.pcm_hw_params_any(pcm, hw)) < 0 ||
      (rc = alsa.pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0 ||
      (rc = alsa.pcm_hw_params_set_format(pcm, hw, ToAlsa(format.sample))) < 0 ||
      (rc = alsa.pcm_hw_params_set_channels(pcm, hw, format.channels)) < 0 ||
      (rc = alsa.pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr)) < 0 ||
      (rc = alsa.pcm_hw_params_get_buffer_time_max(hw, &bufferTime, nullptr)) < 0) {
    error = Reason(alsa, "Sound format not supported", rc);
    return nullptr;
  }
  // A device that allows 2000000 microseconds is held to 500000, with periods of 125000; one that
  // allows only 200000 gets periods of 50000. Both are requests for the nearest value, so the
  // sizes actually granted are read back below.
  bufferTime = std::min(bufferTime, kMaxBufferMicros);
  unsigned periodTime = bufferTime / 4;
  if ((rc = alsa.pcm_hw_params_set_period_time_near(pcm, hw, &periodTime, nullptr)) < 0 ||
      (rc = alsa.pcm_hw_params_set_buffer_time_near(pcm, hw, &bufferTime, nullptr)) < 0 ||
      (rc = alsa.pcm_hw_params(pcm, hw)) < 0) {
    error = Reason(alsa, "Cannot set up sound device", rc);
    return nullptr;
  }
  device->rate = rate;
  snd_pcm_uframes_t bufferSize = 0;
  if ((rc = alsa.pcm_hw_params_get_period_size(hw, &device->period, nullptr)) < 0 ||
      (rc = alsa.pcm_hw_params_get_buffer_size(hw, &bufferSize)) < 0 || device->period == 0) {
    // With a period of 0 no call has failed, so rc holds no error code and -EINVAL takes its
    // place. Such a period has to be refused: Play would write 0 frames at a time and never
    // finish.
    error = Reason(alsa, "Cannot set up sound device", rc < 0 ? rc : -EINVAL);
    return nullptr;
  }

  std::vector<unsigned char> swBytes(alsa.pcm_sw_params_sizeof());
  auto* sw = reinterpret_cast<snd_pcm_sw_params_t*>(swBytes.data());
  // Playback starts by itself once the buffer is full, and stops on an underrun, when the whole
  // buffer has become free. Play deals with both ends: it starts short sounds itself and recovers
  // from underruns.
  if ((rc = alsa.pcm_sw_params_current(pcm, sw)) < 0 ||
      (rc = alsa.pcm_sw_params_set_avail_min(pcm, sw, device->period)) < 0 ||
      (rc = alsa.pcm_sw_params_set_start_threshold(pcm, sw, bufferSize)) < 0 ||
      (rc = alsa.pcm_sw_params_set_stop_threshold(pcm, sw, bufferSize)) < 0 ||
      (rc = alsa.pcm_sw_params(pcm, sw)) < 0) {
    error = Reason(alsa, "Cannot set up sound device", rc);
    return nullptr;
  }
  return std::unique_ptr<PcmStream>(new PcmStream(std::move(device)));
}

bool PcmStream::Play(const std::uint8_t* data, std::size_t bytes, const std::atomic<bool>& stop, std::string& error) {
  const AlsaFunctions& alsa = device_->alsa;
  snd_pcm_t* pcm = device_->pcm;
  const std::size_t frameBytes = device_->frameBytes;
  const snd_pcm_uframes_t period = device_->period;

  // One period a call: a device that takes everything at once (the null
  // sink behind a file or pipe plugin) would otherwise keep the whole sound
  // in a single call, deaf to a stop request until it has all gone out.
  auto write = [&](const std::uint8_t* from, snd_pcm_uframes_t count) {
    while (count > 0) {
      if (stop.load()) return false;
      snd_pcm_sframes_t done = alsa.pcm_writei(pcm, from, std::min(count, period));
      if (done == -EAGAIN) {
        alsa.pcm_wait(pcm, kPollMillis);
        continue;
      }
      // pcm_recover prepares the device again after an underrun or a suspend; the 1 keeps it from
      // printing messages. `from` and `count` have not moved, so the same frames are then written
      // again.
      if (done < 0) {
        const int rc = alsa.pcm_recover(pcm, static_cast<int>(done), 1);
        if (rc < 0) {
          error = Reason(alsa, "Sound device failed", rc);
          return false;
        }
        continue;
      }
      // A write may take fewer frames than offered. With 4-byte frames, 1000 frames taken move the
      // pointer by 4000 bytes.
      from += static_cast<std::size_t>(done) * frameBytes;
      count -= static_cast<snd_pcm_uframes_t>(done);
    }
    return true;
  };

  // The division drops an incomplete last frame: 10 bytes of 4-byte frames play as 2 frames.
  const bool written = write(data, bytes / frameBytes);
  // A sound shorter than the buffer never reaches the start threshold.
  if (written && alsa.pcm_state(pcm) == SND_PCM_STATE_PREPARED) alsa.pcm_start(pcm);
  // Sleeps until the device's delay says the last frame has played, in
  // steps short enough that a stop request is seen quickly.
  while (written && !stop.load() && alsa.pcm_state(pcm) == SND_PCM_STATE_RUNNING) {
    snd_pcm_sframes_t delay = 0;
    if (alsa.pcm_delay(pcm, &delay) < 0 || delay <= 0) break;
    // 441 frames at 44100 Hz give 10001 microseconds; 4410 frames give 100001, which the next line
    // cuts to 20 milliseconds. The added 1 keeps the sleep above zero, and the 64-bit cast keeps
    // the product from overflowing where a long has 32 bits.
    const std::chrono::microseconds left(static_cast<std::int64_t>(delay) * 1000000 / device_->rate + 1);
    std::this_thread::sleep_for(std::min<std::chrono::microseconds>(left, std::chrono::milliseconds(kPollMillis)));
  }
  // A stop counts as success and a device failure does not. Only the text in `error` tells them
  // apart, so the caller must pass it in empty.
  if (!written || stop.load()) {
    alsa.pcm_drop(pcm);
    return error.empty();
  }
  // In non-blocking mode drain would return at once with -EAGAIN; blocking mode makes it wait for
  // the frames still queued.
  alsa.pcm_nonblock(pcm, 0);
  alsa.pcm_drain(pcm);
  return true;
}

}  // namespace hlv::platform::audio
