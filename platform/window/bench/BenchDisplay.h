#pragma once
// What the layered-window benchmarks share: a private 4K display to run on
// and the raw shared-memory put that every push is measured beside.
#include <wx/window.h>

#include <cstdint>
#include <memory>

namespace hlv::platform::bench {

// Runs the program again on a private 3840x2160 display (scripts/xtest
// under `source_dir`) unless it already runs on one; there runs the
// benchmarks inside an initialised toolkit. The exit status.
int RunOnPrivateDisplay(int argc, char** argv, const char* source_dir);

// Runs what the event loop has ready (posted calls, timers due, display
// events) without waiting, as one pass of the running program's loop.
void RunReadyEvents();

// Runs the loop until `window` has had a paint event; false when none came
// within 10 s (or there is no window).
bool UntilPainted(wxWindow* window);

// A bare XShmPutImage of a width x height picture into `window`, waiting
// for the server as a push does.
class RawPut {
 public:
  RawPut(const wxWindow& window, int width, int height);
  ~RawPut();
  RawPut(const RawPut&) = delete;
  RawPut& operator=(const RawPut&) = delete;

  // The segment the server reads; width x height pixels.
  std::uint32_t* Pixels();
  void Put();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace hlv::platform::bench
