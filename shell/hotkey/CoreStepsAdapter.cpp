// The hotkey manager as the core sees it, registered by the program with
// Core::SetHotkeyManagerSteps.
#include "helvar/HotkeyManager.h"

namespace Helvar {

namespace {

class HotkeyManagerCoreSteps final : public HotkeyManagerSteps {
 public:
  bool Initial() override { return HotkeyManager::Initial(); }
  bool Exists() override { return HotkeyManager::GetInstance() != nullptr; }
  void Config(IConfig* config) override {
    if (config) HotkeyManager::GetInstance()->Config(*config);
  }
  void Cleanup() override { HotkeyManager::Cleanup(); }
};

}  // namespace

HotkeyManagerSteps& HotkeyManager::CoreSteps() {
  static HotkeyManagerCoreSteps steps;
  return steps;
}

}  // namespace Helvar
