#pragma once
// The one task object all icon loaders queue. It holds no state, so it is
// never counted and never freed.
#include "helvar/TaskManager.h"

namespace Helvar {
namespace UI {

class IconLoadTask final : public IRunnable {
 public:
  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 0; }
  // `data` is the loader: fills its icons on the calling pool thread.
  HLVRESULT Run(IUnknown* data) override;
};

}  // namespace UI
}  // namespace Helvar
