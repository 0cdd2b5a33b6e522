#pragma once
// The swipes in a stream of touch watcher frames: each frame turned into
// screen pixels and fed to the tracker. Lives on the watcher's thread; its
// buffer is reused frame after frame.
#include <vector>

#include "helvar/ui/Geometry.h"
#include "platform/touch/TouchWatcher.h"
#include "shell/touch/TouchTracker.h"

namespace Helvar {

class TouchSwipes {
 public:
  // True when the frame completes a swipe. Frames of a device without a
  // usable range are dropped.
  bool Feed(const hlv::platform::TouchFrame& frame, const hlv::platform::ScreenGeometry& screen);

 private:
  TouchTracker tracker_;
  std::vector<UI::Point> contacts_;
};

}  // namespace Helvar
