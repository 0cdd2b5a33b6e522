#pragma once
// The core's own classes that hosts, themes and plug-ins create by UID like
// any plug-in class. Each built-in class offers its factory from its own file
// (HLV_BUILTIN_COMPONENT at the file's end); Initial registers them with the
// object manager in a fixed order.
#include <new>

#include "helvar/Unknown.h"

namespace Helvar {

class ComponentManager {
 public:
  // Registration order.
  enum Slot { DATA_SOURCE, VIEW, WINDOW, CANVAS, FONT, ANIMATOR, SLOT_COUNT };
  // A new factory with one reference for the caller, or null.
  using FactoryMaker = IObjectFactory* (*)();

  static void Provide(Slot slot, FactoryMaker make);

  // Registers every provided factory under its record's class and object
  // ids, owned by the core's module. False when there is no object manager.
  static bool Initial();
  // The registrations stay until the object manager is cleaned up.
  static void Cleanup();
};

template <class Factory>
struct BuiltinComponent {
  explicit BuiltinComponent(ComponentManager::Slot slot) {
    ComponentManager::Provide(slot, []() -> IObjectFactory* { return new (std::nothrow) Factory; });
  }
};

}  // namespace Helvar

#define HLV_BUILTIN_COMPONENT(slot, Factory) \
  static const ::Helvar::BuiltinComponent<Factory> hlv_builtin_component_##slot(::Helvar::ComponentManager::slot)
