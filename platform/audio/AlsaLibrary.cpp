/*
 * Opens ALSA's library once per process and hands out a table of its functions. The first call to
 * Alsa does the loading, and its outcome, table or error text, is kept in a static that later
 * calls only read.
 */
#include "platform/audio/AlsaLibrary.h"

#include <mutex>

#include "platform/Names.h"
#include "platform/module/ModuleFile.h"

namespace hlv::platform::audio {
namespace {

struct Loaded {
  AlsaFunctions functions{};
  bool bound = false;
  std::string error;
};

template <typename Function>
bool Bind(void* module, const char* name, Function& function) {
  function = reinterpret_cast<Function>(ModuleSymbol(module, name));
  return function != nullptr;
}

void Load(Loaded& loaded) {
  void* module = OpenModule(names::kAlsaLibrary, loaded.error);
  if (!module) return;
  AlsaFunctions& f = loaded.functions;
  const char* missing = nullptr;
// After the first failed lookup the others are skipped, so `missing` names the earliest absent
// function in list order. A library with none of them is reported as lacking snd_strerror.
#define HLV_ALSA_BIND(name) \
  if (!missing && !Bind(module, "snd_" #name, f.name)) missing = "snd_" #name;
  HLV_ALSA_FUNCTIONS(HLV_ALSA_BIND)
#undef HLV_ALSA_BIND
  if (missing) {
    loaded.error = std::string(names::kAlsaLibrary) + " lacks " + missing;
    return;
  }
  loaded.bound = true;
}

}  // namespace

const AlsaFunctions* Alsa(std::string& error) {
  static Loaded loaded;
  static std::once_flag loading;
  std::call_once(loading, [] { Load(loaded); });
  // Needs no lock: call_once returns only after Load has finished, and nothing writes to `loaded`
  // afterwards.
  if (!loaded.bound) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace hlv::platform::audio
