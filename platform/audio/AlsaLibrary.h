#pragma once
// libasound, opened at the first sound instead of with the program: a start
// plays none before it is ready, and loading the library with the program
// cost every start its relocations.
#include <alsa/asoundlib.h>

#include <string>

namespace hlv::platform::audio {

// The functions of libasound that sound playback calls, each named as in the
// library without its "snd_" prefix.
#define HLV_ALSA_FUNCTIONS(X) \
  X(strerror) \
  X(pcm_open) \
  X(pcm_close) \
  X(pcm_hw_params_sizeof) \
  X(pcm_hw_params_any) \
  X(pcm_hw_params_set_access) \
  X(pcm_hw_params_set_format) \
  X(pcm_hw_params_set_channels) \
  X(pcm_hw_params_set_rate_near) \
  X(pcm_hw_params_get_buffer_time_max) \
  X(pcm_hw_params_set_period_time_near) \
  X(pcm_hw_params_set_buffer_time_near) \
  X(pcm_hw_params) \
  X(pcm_hw_params_get_period_size) \
  X(pcm_hw_params_get_buffer_size) \
  X(pcm_sw_params_sizeof) \
  X(pcm_sw_params_current) \
  X(pcm_sw_params_set_avail_min) \
  X(pcm_sw_params_set_start_threshold) \
  X(pcm_sw_params_set_stop_threshold) \
  X(pcm_sw_params) \
  X(pcm_writei) \
  X(pcm_wait) \
  X(pcm_recover) \
  X(pcm_state) \
  X(pcm_start) \
  X(pcm_delay) \
  X(pcm_drop) \
  X(pcm_nonblock) \
  X(pcm_drain)

struct AlsaFunctions {
#define HLV_ALSA_MEMBER(name) decltype(&::snd_##name) name;
  HLV_ALSA_FUNCTIONS(HLV_ALSA_MEMBER)
#undef HLV_ALSA_MEMBER
};

// Opens the library at the first call (any thread; the others wait for it)
// and keeps it to the end of the process. Null, with the reason in `error`,
// when the library or one of the functions is missing; every later call
// answers the same. The functions belong to the process: never freed.
const AlsaFunctions* Alsa(std::string& error);

}  // namespace hlv::platform::audio
