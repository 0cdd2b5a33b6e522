#pragma once
// The sound manager: one slot per sound type, loaded from the settings.
#include <array>
#include <memory>
#include <string>

#include "WavePlayer.h"
#include "helvar/SoundManager.h"

namespace Helvar {

class SoundManagerImpl final : public SoundManager {
 public:
  // Takes over `config`; relative sound paths are read from `programDir`.
  // `device` is the sound device every sound plays on.
  SoundManagerImpl(IConfig* config, const wxString& programDir, std::string device = "default");
  ~SoundManagerImpl() override;

  const wxString& GetDefault(const wxString& name) override;

  // Waits until every sound has played out (for callers that must know the
  // device is free).
  void WaitIdle();

 protected:
  bool PlayType(SOUND::TYPE type) override;
  void Configure(IConfig* config, bool enable) override;

 private:
  // Absolute paths stay; relative ones hang below the program folder with
  // "\" read as a separator.
  wxString Resolve(const wxString& path) const;

  const wxString programDir_;
  const std::string device_;
  bool warned_ = false;
  std::array<std::unique_ptr<WavePlayer>, 14> slots_;
};

}  // namespace Helvar
