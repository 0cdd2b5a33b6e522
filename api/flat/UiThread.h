#pragma once
// Whether the caller runs on the UI thread (the thread that started the
// utilities); false before they start and after they end.
#include "helvar/Utils.h"
#include "platform/threads/ThreadId.h"

namespace Helvar {

inline bool OnUiThread() {
  Utils* utils = Utils::GetInstance();
  return utils && utils->GetInitialThreadId() == hlv::platform::CurrentThreadId();
}

}  // namespace Helvar
