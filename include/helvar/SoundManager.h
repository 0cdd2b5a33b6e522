#pragma once
// Plays a short sound for each kind of interface event. Which file each
// sound uses and whether it sounds at all is stored in "sound.xml".
#include <cstdint>

#include <wx/string.h>

#include "helvar/IConfig.h"
#include "helvar/helvar_export.h"

namespace Helvar {

namespace SOUND {
enum TYPE : std::int32_t {
  ButtonClick = 0x120,
  LauncherPopup = 0x201,
  MenuPopup = 0x202,
  PanelPopup = 0x203,
  MessagePopup = 0x240,
  WelcomePopup = 0x241,
  WarnPopup = 0x242,
  AlertPopup = 0x243,
  LauncherDismiss = 0x301,
  MessageDismiss = 0x340,
  MessageNotify = 0x501,
  SystemNotify = 0x540,
  Kickoff = 0x1001,
  AppStart = 0x1002,
};
}

class HELVAR_EXPORT SoundManager {
 protected:
  // Virtual slots, in this order: play one type, configure, default name,
  // destructor.
  virtual bool PlayType(SOUND::TYPE type) = 0;
  virtual void Configure(IConfig* config, bool enable) = 0;

 public:
  // The default file name of a sound name ("Kickoff" ->
  // "Kickoff.ZAQ.Rennick.wav"); empty for an unknown name. The reference
  // stays valid as long as the manager.
  virtual const wxString& GetDefault(const wxString& name) = 0;
  virtual ~SoundManager();

  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Starts the sound from its beginning (again, when it is playing). False
  // while sounds are off, for a silenced or unloaded sound, and when no
  // sound device opens (warned once).
  bool Play(SOUND::TYPE type) { return enabled_ && PlayType(type); }
  // The "sound.xml" settings, owned by the manager.
  IConfig* GetConfig() const { return config_; }
  // Loads every sound from the settings when `enable`, unloads them all
  // otherwise.
  void Config(bool enable);

  static const wchar_t* GetConfigId() { return L"sound"; }
  static bool Initial();
  static void Cleanup();
  static SoundManager* GetInstance() { return INSTANCE; }

  static SoundManager* INSTANCE;

 protected:
  // Takes over `config` (may be null).
  explicit SoundManager(IConfig* config) : config_(config) {}

 private:
  bool enabled_ = true;
  IConfig* config_;
};

}  // namespace Helvar
