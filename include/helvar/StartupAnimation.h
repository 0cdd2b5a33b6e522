#pragma once
// The boot animation: a full-screen animation with the start-up sounds on a
// thread of its own while the framework starts. The core starts it while it
// loads its configuration and waits for it before it signals readiness.
// UI thread only.
#include <cstdint>

#include <wx/string.h>

#include "helvar/Core.h"
#include "helvar/helvar_export.h"

namespace Helvar {

class HELVAR_EXPORT StartupAnimation {
 public:
  // Creates the process-wide holder once; false only when it cannot be made.
  static bool Initial();
  // Starts the thread; false while one is held (also after it has ended,
  // until Wait), without a holder, or when no thread can start. Empty sound
  // paths play nothing.
  static bool Start(bool layered, std::int32_t stereo, std::int32_t adapter, const wxString& kickoffSound,
                    const wxString& appStartSound);
  // Waits at most 10 s for the animation to be over (its window gone),
  // then asks the thread to stop and allows it 500 ms more before leaving
  // it to end on its own; frees the holder. The thread releases its scene
  // after that while the caller goes on. A later call (the core's at
  // shutdown) waits for that release and stops the AppStart sound still
  // playing.
  static void Wait();
  // What zaq-utils registers with Core::SetStartupAnimationSteps.
  static StartupAnimationSteps& CoreSteps();
};

}  // namespace Helvar
