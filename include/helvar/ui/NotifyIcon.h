#pragma once
// The process's one notification bubble: a small window above all others
// at one of nine places of the primary screen that shows the first waiting
// notification's icon, breathes (fades to 112 and back every 1200 ms) to
// draw attention, and hands a click to that notification. Others wait in
// order. Made by the UI manager's shell at start-up, destroyed at
// shutdown. Reference counted; UI thread only.
#include <cstdint>
#include <vector>

#include <wx/timer.h>

#include "helvar/helvar_export.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"
#include "helvar/ui/PopupBase.h"

namespace Helvar {

class INotification;

namespace UI {

class PaintEvent;

class HELVAR_EXPORT NotifyIcon final : public PopupBase, public wxTimer {
 public:
  // Null before Initial and after Cleanup.
  static NotifyIcon* INSTANCE;
  static NotifyIcon* GetInstance() { return INSTANCE; }
  // Makes the bubble (true when it exists already); false when no memory.
  static bool Initial();
  static void Cleanup();

  // The top-left corner of a `window`-sized bubble at `position` on
  // `screen`: centred on a 3 x 3 grid of columns at 1/5, 1/2 and 4/5 of the
  // width and rows at 1/4, 1/2 and 3/4 of the height, positions 0-2 the
  // top row left to right, 3-5 the middle, 6-8 the bottom; any other value
  // is the bottom left. A zero-sized window gives the grid point itself.
  static Point GetIconPosition(std::int32_t position, const Rect& screen, const Size& window);

  // Appends `notification` with a reference of the bubble's own, showing
  // it at once when nothing waits. False for null or one already queued.
  bool Queue(INotification* notification);
  // Takes `notification` out and releases it; the next one shows at once
  // when the one on display leaves. False for null or one not queued.
  bool Remove(INotification* notification);
  // Keeps the place (see GetIconPosition) and moves the window there now,
  // shown or not.
  void SetPosition(std::int32_t position);
  std::int32_t GetPosition() const { return position_; }
  std::size_t GetQueueLength() const { return queue_.size(); }

  // Paints the background and the icon; takes the mouse.
  HLVRESULT HandleEvent(Event& event) override;
  // The breathing repeats until something stops it.
  void OnAnimatorStop(bool stopped) override;
  // Shows the first waiting notification (after a click took one away).
  void Notify() override;

  NotifyIcon(const NotifyIcon&) = delete;
  NotifyIcon& operator=(const NotifyIcon&) = delete;

 private:
  explicit NotifyIcon(Window* parent);
  ~NotifyIcon() override;

  bool DoShow(INotification& notification);
  bool DoHide();
  // Releases the animator and destroys the window, then gives up the
  // creator's reference; the count left.
  std::uint32_t Destroy();
  void Click();
  void Paint(PaintEvent& paint);
  // Where the bubble goes on the primary monitor.
  Point Place() const;

  std::int32_t position_;
  Bitmap background_;
  Bitmap icon_;
  // Drawn while no notification has given an icon.
  Bitmap programIcon_;
  std::vector<INotification*> queue_;  // first = on display; one reference each
};

}  // namespace UI
}  // namespace Helvar
