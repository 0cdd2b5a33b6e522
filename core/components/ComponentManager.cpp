/*
 * Collects one factory maker per slot and, in Initial, turns each into a registration with the
 * object manager. Makers arrive through Provide while static objects are constructed, so the
 * object manager has to exist before Initial but not before Provide. Slots without a maker or
 * factory are passed over.
 */
#include "ComponentManager.h"

#include "helvar/Log.h"
#include "helvar/ObjectManager.h"

namespace Helvar {
namespace {

// Filled while the library loads, before any code calls Initial.
ComponentManager::FactoryMaker& Maker(ComponentManager::Slot slot) {
  // A local static is set up on first use, so Provide works whatever order the source files'
  // static objects are constructed in.
  static ComponentManager::FactoryMaker makers[ComponentManager::SLOT_COUNT] = {};
  return makers[slot];
}

}  // namespace

void ComponentManager::Provide(Slot slot, FactoryMaker make) { Maker(slot) = make; }

bool ComponentManager::Initial() {
  Log& log = Log::GetInstance();
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Initializing component manager...");
  ObjectManager* objects = ObjectManager::GetInstance();
  if (!objects) {
    log.Message(LOG::ERROR, Log::TAG_CORE, L"Component manager not initialized.");
    return false;
  }
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    FactoryMaker make = Maker(static_cast<Slot>(slot));
    IObjectFactory* factory = make ? make() : nullptr;
    if (!factory) continue;
    const OBJECT_INFO* info = factory->GetInfo();
    // The manager keeps its own reference; a refused registration leaves none.
    objects->Register(&HLV_MODULE, info->classId, info->objectId, factory);
    factory->Release();
  }
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Component manager initialized.");
  return true;
}

void ComponentManager::Cleanup() {
  Log::GetInstance().Message(LOG::INFORMATION, Log::TAG_CORE, L"Cleaning up component manager...");
}

}  // namespace Helvar
