/*
 * Creates, configures and destroys the single sound manager behind `INSTANCE`. `Initial` has to
 * come first; a second call warns but still returns true, and `Cleanup` resets the pointer so that
 * `Initial` can run again.
 */
#include "helvar/SoundManager.h"

#include <new>

#include "SoundManagerImpl.h"
#include "helvar/ConfigXML.h"
#include "helvar/Log.h"
#include "helvar/Utils.h"

namespace Helvar {

SoundManager* SoundManager::INSTANCE = nullptr;

// The manager owns the configuration passed to its constructor.
SoundManager::~SoundManager() { delete config_; }

void SoundManager::Config(bool enable) {
  enabled_ = enable;
  // `config_` can be null because `Initial` allocates it with `nothrow`; the enabled flag is
  // stored regardless.
  if (config_) Configure(config_, enable);
}

bool SoundManager::Initial() {
  Log& log = Log::GetInstance();
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Initializing sound manager...");
  if (INSTANCE) {
    log.Message(LOG::WARNING, Log::TAG_CORE, L"Sound manager already initialized.");
    return true;
  }
  INSTANCE = new (std::nothrow) SoundManagerImpl(new (std::nothrow) ConfigXML(L"sound.xml", wxEmptyString),
                                                 Utils::LoadAppPath());
  if (!INSTANCE) {
    log.Message(LOG::ERROR, Log::TAG_CORE, L"Sound manager not initialized.");
    return false;
  }
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Sound manager initialized.");
  return true;
}

void SoundManager::Cleanup() {
  Log::GetInstance().Message(LOG::INFORMATION, Log::TAG_CORE, L"Cleaning up sound manager...");
  delete INSTANCE;
  INSTANCE = nullptr;
}

}  // namespace Helvar
