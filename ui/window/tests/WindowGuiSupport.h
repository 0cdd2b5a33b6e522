#pragma once
// Helpers of the window tests that run on a private display.
#include <wx/app.h>

#include <string>

#include "platform/window/LayeredFrame.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace UI {
namespace test {

// Everything queued runs: server round trips, the windows' posted calls,
// then the idle handlers (the destroyed windows are freed there).
inline void Pump() {
  for (int round = 0; round < 3; ++round) {
    hlv::platform::testing::Settle();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}

// The X window id of a toolkit window, as the X tools take it.
inline std::string XId(const wxWindow& window) { return std::to_string(hlv::platform::NativeXWindow(window)); }

}  // namespace test
}  // namespace UI
}  // namespace Helvar
