#pragma once
// The boot animation's window, made and fed on the animation's own thread
// over a connection of its own (it never touches the toolkit): an
// override-redirect window over the primary monitor, class "StartupWindow",
// titled with the program's display name. Layered, it has a 32-bit visual
// and per-pixel alpha when a compositor runs; otherwise it is a plain
// opaque window.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/PixelView.h"

namespace hlv::platform {

class StartupWindow {
 public:
  // Opens `displayName` and makes the (unmapped) window; null when the
  // display cannot be opened or the window made.
  static std::unique_ptr<StartupWindow> Create(const std::string& displayName, bool layered);
  // The toolkit's display, for the thread's own connection. UI thread only.
  static std::string ToolkitDisplayName();
  ~StartupWindow();
  StartupWindow(const StartupWindow&) = delete;
  StartupWindow& operator=(const StartupWindow&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Whether frames keep their per-pixel alpha (a 32-bit visual under a
  // compositor).
  bool layered() const { return layered_; }

  void Show();
  // A whole frame of the window's size (bottom row first, premultiplied).
  void Push(const PixelView& frame);
  // Unmaps the window and waits until the server has done it.
  void Hide();

  struct Parts;

 private:
  explicit StartupWindow(std::unique_ptr<Parts> parts);

  std::unique_ptr<Parts> parts_;
  int width_ = 0;
  int height_ = 0;
  bool layered_ = false;
};

}  // namespace hlv::platform
