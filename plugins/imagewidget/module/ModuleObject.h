#pragma once
// The counted base of the module's widget-side objects (widgets, menus,
// lock windows, buttons, animation steps, previews): each live instance is
// counted in the module's uiObjects. The creator owns the first reference.
#include <atomic>
#include <cstdint>

#include "plugins/imagewidget/module/PluginModule.h"

namespace ImageWidget {

class ModuleObject {
 public:
  ModuleObject(const ModuleObject&) = delete;
  ModuleObject& operator=(const ModuleObject&) = delete;

 protected:
  ModuleObject() { g_module.uiObjects.fetch_add(1); }
  virtual ~ModuleObject() { g_module.uiObjects.fetch_sub(1); }

  std::uint32_t AddReference() { return static_cast<std::uint32_t>(refs_.fetch_add(1) + 1); }
  // Exactly one caller sees zero, and that call deletes the object.
  std::uint32_t DropReference() {
    const std::int32_t left = refs_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return static_cast<std::uint32_t>(left);
  }

 private:
  std::atomic<std::int32_t> refs_{1};
};

}  // namespace ImageWidget
