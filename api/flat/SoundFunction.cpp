/*
 * Plays a sound of the given type; a non-zero reserved value is refused before the manager is
 * asked.
 */
#include "helvar/SoundManager.h"
#include "helvar/api/Hlv1API.h"

using namespace Helvar;

HLVRESULT Hlv1Sound(std::int32_t reserved, SOUND::TYPE type) {
  if (reserved != 0) return E_NOTIMPL;
  SoundManager* sounds = SoundManager::GetInstance();
  return sounds && sounds->Play(type) ? S_OK : E_FAIL;
}
