#include "platform/audio/PcmStream.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace hlv::platform::audio {

namespace {

constexpr unsigned kMaxBufferMicros = 500000;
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

std::string Reason(const std::string& what, int code) { return what + ": " + snd_strerror(code); }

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

struct PcmStream::Device {
  ~Device() {
    if (pcm) snd_pcm_close(pcm);
  }
  snd_pcm_t* pcm = nullptr;
  std::size_t frameBytes = 0;
  snd_pcm_uframes_t period = 0;
  unsigned rate = 0;
};

PcmStream::PcmStream(std::unique_ptr<Device> device) : device_(std::move(device)) {}

PcmStream::~PcmStream() = default;

std::unique_ptr<PcmStream> PcmStream::Open(const std::string& name, const PcmFormat& format, std::string& error) {
  auto device = std::make_unique<Device>();
  device->frameBytes = std::size_t{SampleBytes(format.sample)} * format.channels;
  int rc = snd_pcm_open(&device->pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (rc < 0) {
    device->pcm = nullptr;
    error = Reason("Cannot open sound device \"" + name + "\"", rc);
    return nullptr;
  }
  snd_pcm_t* pcm = device->pcm;
  snd_pcm_hw_params_t* hw;
  snd_pcm_hw_params_alloca(&hw);
  unsigned rate = format.rate;
  unsigned bufferTime = 0;
  if ((rc = snd_pcm_hw_params_any(pcm, hw)) < 0 ||
      (rc = snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0 ||
      (rc = snd_pcm_hw_params_set_format(pcm, hw, ToAlsa(format.sample))) < 0 ||
      (rc = snd_pcm_hw_params_set_channels(pcm, hw, format.channels)) < 0 ||
      (rc = snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr)) < 0 ||
      (rc = snd_pcm_hw_params_get_buffer_time_max(hw, &bufferTime, nullptr)) < 0) {
    error = Reason("Sound format not supported", rc);
    return nullptr;
  }
  bufferTime = std::min(bufferTime, kMaxBufferMicros);
  unsigned periodTime = bufferTime / 4;
  if ((rc = snd_pcm_hw_params_set_period_time_near(pcm, hw, &periodTime, nullptr)) < 0 ||
      (rc = snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &bufferTime, nullptr)) < 0 ||
      (rc = snd_pcm_hw_params(pcm, hw)) < 0) {
    error = Reason("Cannot set up sound device", rc);
    return nullptr;
  }
  device->rate = rate;
  snd_pcm_uframes_t bufferSize = 0;
  if ((rc = snd_pcm_hw_params_get_period_size(hw, &device->period, nullptr)) < 0 ||
      (rc = snd_pcm_hw_params_get_buffer_size(hw, &bufferSize)) < 0 || device->period == 0) {
    error = Reason("Cannot set up sound device", rc < 0 ? rc : -EINVAL);
    return nullptr;
  }

  snd_pcm_sw_params_t* sw;
  snd_pcm_sw_params_alloca(&sw);
  if ((rc = snd_pcm_sw_params_current(pcm, sw)) < 0 ||
      (rc = snd_pcm_sw_params_set_avail_min(pcm, sw, device->period)) < 0 ||
      (rc = snd_pcm_sw_params_set_start_threshold(pcm, sw, bufferSize)) < 0 ||
      (rc = snd_pcm_sw_params_set_stop_threshold(pcm, sw, bufferSize)) < 0 ||
      (rc = snd_pcm_sw_params(pcm, sw)) < 0) {
    error = Reason("Cannot set up sound device", rc);
    return nullptr;
  }
  return std::unique_ptr<PcmStream>(new PcmStream(std::move(device)));
}

bool PcmStream::Play(const std::uint8_t* data, std::size_t bytes, const std::atomic<bool>& stop, std::string& error) {
  snd_pcm_t* pcm = device_->pcm;
  const std::size_t frameBytes = device_->frameBytes;
  const snd_pcm_uframes_t period = device_->period;

  // One period a call: a device that takes everything at once (the null
  // sink behind a file or pipe plugin) would otherwise keep the whole sound
  // in a single call, deaf to a stop request until it has all gone out.
  auto write = [&](const std::uint8_t* from, snd_pcm_uframes_t count) {
    while (count > 0) {
      if (stop.load()) return false;
      snd_pcm_sframes_t done = snd_pcm_writei(pcm, from, std::min(count, period));
      if (done == -EAGAIN) {
        snd_pcm_wait(pcm, kPollMillis);
        continue;
      }
      if (done < 0) {
        const int rc = snd_pcm_recover(pcm, static_cast<int>(done), 1);
        if (rc < 0) {
          error = Reason("Sound device failed", rc);
          return false;
        }
        continue;
      }
      from += static_cast<std::size_t>(done) * frameBytes;
      count -= static_cast<snd_pcm_uframes_t>(done);
    }
    return true;
  };

  const bool written = write(data, bytes / frameBytes);
  // A sound shorter than the buffer never reaches the start threshold.
  if (written && snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm);
  // Sleeps until the device's delay says the last frame has played, in
  // steps short enough that a stop request is seen quickly.
  while (written && !stop.load() && snd_pcm_state(pcm) == SND_PCM_STATE_RUNNING) {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm, &delay) < 0 || delay <= 0) break;
    const std::chrono::microseconds left(static_cast<std::int64_t>(delay) * 1000000 / device_->rate + 1);
    std::this_thread::sleep_for(std::min<std::chrono::microseconds>(left, std::chrono::milliseconds(kPollMillis)));
  }
  if (!written || stop.load()) {
    snd_pcm_drop(pcm);
    return error.empty();
  }
  snd_pcm_nonblock(pcm, 0);
  snd_pcm_drain(pcm);
  return true;
}

}  // namespace hlv::platform::audio
