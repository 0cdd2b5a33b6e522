#pragma once
// One run of the animation on its thread: the window, the GL device, the
// scene, the Kickoff sound, then the frames until 4250 ms have passed or
// `stop` is set.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include <wx/string.h>

namespace Helvar {

struct BootRequest {
  bool layered = false;
  std::int32_t stereo = 0;
  std::uint32_t adapter = 0;
  wxString kickoff;   // empty: no Kickoff sound
  wxString appStart;  // empty: no AppStart sound
  std::string display;  // the X display's name
};

// What tests replace.
struct BootSeams {
  // Milliseconds of a monotonic clock.
  std::function<std::int64_t()> clock;
  // The scene's random seed.
  std::function<std::uint32_t()> seed;
  std::string soundDevice = "default";
};
BootSeams& TheBootSeams();

// Starts the AppStart sound; the boot module owns the player.
using AppStartStarter = std::function<void(const wxString& path)>;

// `over` is called once nothing is shown any more (also after a failed
// set-up); the scene is released after it, so a waiter need not wait for
// that.
void RunBootAnimation(const BootRequest& request, const std::atomic<bool>& stop, const AppStartStarter& appStart,
                      const std::function<void()>& over);

}  // namespace Helvar
