// The UI manager as the core sees it: the steps the core calls in its fixed
// order, registered by the program with Core::SetUIManagerSteps.
#include "helvar/ui/UIManager.h"

namespace Helvar {

namespace {

class UIManagerCoreSteps final : public UIManagerSteps {
 public:
  bool Initial() override { return UIManager::Initial(); }
  bool Exists() override { return UIManager::GetInstance() != nullptr; }
  void Startup() override { UIManager::GetInstance()->Startup(); }
  void Config(IConfig* config) override {
    if (config) UIManager::GetInstance()->Config(*config);
  }
  void Ready(const UID& themeId) override { UIManager::GetInstance()->Ready(themeId); }
  void ShowSplash() override { UIManager::GetInstance()->ShowSplash(); }
  void Shutdown() override { UIManager::GetInstance()->Shutdown(); }
  void Cleanup() override { UIManager::Cleanup(); }
};

}  // namespace

UIManagerSteps& UIManager::CoreSteps() {
  static UIManagerCoreSteps steps;
  return steps;
}

}  // namespace Helvar
