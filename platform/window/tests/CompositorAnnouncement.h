#pragma once
// A compositing manager that starts and ends while layered windows exist,
// without compositing anything.

struct _XDisplay;

namespace hlv::platform::testing {

// Takes the compositor's selection on a connection of its own, as a
// compositing manager announces itself, until destroyed (its connection
// closes, as a compositor's does when it ends). Nothing composites: the
// server itself draws a window of the 32-bit visual, its pixels as they
// are, alpha not blended.
class CompositorAnnouncement {
 public:
  CompositorAnnouncement();
  ~CompositorAnnouncement();
  CompositorAnnouncement(const CompositorAnnouncement&) = delete;
  CompositorAnnouncement& operator=(const CompositorAnnouncement&) = delete;
  bool ok() const { return display_ != nullptr; }

 private:
  _XDisplay* display_;
};

// Runs the toolkit's loop until it has seen a compositor start (`running`)
// or end; false when it did not within ten seconds.
bool ToolkitSeesCompositor(bool running);

}  // namespace hlv::platform::testing
