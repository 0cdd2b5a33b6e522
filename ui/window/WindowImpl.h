#pragma once
// The layered toolkit window behind a 2D framework Window: it presents the
// window's canvas, runs its modal loop, keeps it at its z level, turns a
// long left press into a context-menu request, scales mouse coordinates
// back to the unscaled canvas and hands every message to the Window (or,
// with no Window attached, to a message processor such as the launcher's).
// UI thread only.
#include <cstdint>
#include <vector>

#include "helvar/IMessageHandler.h"
#include "helvar/ui/Geometry.h"
#include "platform/window/LayeredFrame.h"
#include "platform/window/PostedCall.h"

class wxModalEventLoop;

namespace Helvar {
namespace UI {

class Canvas;
class Window;

// Asks a toolkit window to paint again: a layered window gets its paint
// message, any other window a refresh.
void InvalidateNativeWindow(wxWindow* window);

// Sends the display's queued requests (the end of a batch of moves).
void FlushDisplay();

class WindowImpl : public hlv::platform::LayeredFrame {
 public:
  using MessageId = hlv::platform::MessageId;
  using MessageResult = hlv::platform::MessageResult;

  // Long presses are off (0xFFFFFFFF) until the UI manager configures them.
  static constexpr std::uint32_t kPressOff = 0xFFFFFFFFu;

  WindowImpl(wxWindow* parent, const wxString& title, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);
  ~WindowImpl() override;

  // Releases the old window and keeps a reference on `window` (null: none).
  void SetWindow(Window* window);
  // Borrowed.
  Window* GetWindow() const { return window_; }
  // Forgets the window whose scale converts mouse coordinates.
  void ClearOwner() { owner_ = nullptr; }
  // Receives the messages while no Window is attached; not referenced.
  void SetMessageProcessor(IMessageProcessor* processor) { processor_ = processor; }

  // Keeps the window at z `level` (0 normal; higher above lower). True.
  bool SetOrderZ(int level);
  int GetOrderZ() const { return orderZ_; }
  // Told every level a window is set to (the shell's registry of levels);
  // null: nobody.
  using LevelObserver = void (*)(int level);
  static void SetLevelObserver(LevelObserver observer);
  // A window manager may lift the active full-screen launcher over the
  // whole above band, and only the windows it owns go with it: every window
  // of a level above `ownerLevel` is owned by `owner` (not referenced; null:
  // none), unless it has an owner of its own, and so is every dialog shown
  // while `owner` is, which stays above the windows of every level.
  static void SetBandOwner(WindowImpl* owner, int ownerLevel);
  // The shown windows of the above band (level >= 1), lowest level first.
  // Borrowed.
  static std::vector<WindowImpl*> ShownAbove();
  // Shows `canvas` at screen (x, y) with constant opacity `alpha`; the
  // canvas must be width x height. Only the `changed` rows of the canvas
  // differ from its last push (LayeredFrame::Push). False when the push
  // fails.
  bool UpdateLayered(Canvas* canvas, int x, int y, int width, int height, std::uint8_t alpha,
                     hlv::platform::RowRange changed = hlv::platform::kAllRows);
  // The same for pixels the caller keeps for the duration of the call.
  bool UpdateLayered(const hlv::platform::PixelView& pixels, int x, int y, std::uint8_t alpha,
                     hlv::platform::RowRange changed = hlv::platform::kAllRows);
  // Moves without sending pixels.
  void MoveLayered(int x, int y);
  Point GetLayeredPosition() const { return layeredPosition_; }

  // Hiding ends a running modal loop first. True when nothing had to change.
  bool Show(bool show = true) override;
  // The code given to EndModal, or -3 (a loop already runs, the window
  // cannot be shown, it was hidden or destroyed).
  int ShowModal();
  bool EndModal(int code);
  bool IsModalRunning() const { return modalLoop_ != nullptr; }
  // Ends a running modal loop and destroys the toolkit window once the loop
  // has returned; at once when none runs.
  void DestroyWhenIdle();

  // Asks for one paint message (15); ValidateRect withdraws the request.
  void InvalidateRect();
  void ValidateRect() { paintPending_ = false; }
  // Sends the window's update message from the event loop, once per batch.
  void PostUpdateMessage();

  MessageResult WindowProc(MessageId message, hlv::platform::WParam w, hlv::platform::LParam l) override;
  // The toolkit's own handling (what the Window's default handling uses).
  MessageResult DefaultProc(MessageId message, hlv::platform::WParam w, hlv::platform::LParam l) {
    return LayeredFrame::WindowProc(message, w, l);
  }

  // Milliseconds a left press must be held to become a context-menu
  // request; kPressOff turns it off.
  static void SetPressTimeout(std::uint32_t ms) { pressTimeout_ = ms; }
  static std::uint32_t GetPressTimeout() { return pressTimeout_; }
  // The millisecond clock of the long press (tests replace it).
  static void SetTickSource(std::uint32_t (*tick)());

 private:
  // The mouse point in l (client pixels of the pushed picture) in the
  // owner's unscaled coordinates; false when the owner's scale shows no
  // picture.
  bool ToOwnerPoint(hlv::platform::LParam& l) const;
  void ApplyStacking();
  void FollowBandOwner();
  MessageResult Forward(MessageId message, hlv::platform::WParam w, hlv::platform::LParam l);
  void LongPress(MessageId& message, hlv::platform::WParam& w, hlv::platform::LParam l);
  void GiveIcon();

  int modalResult_ = -3;
  Window* window_ = nullptr;
  Window* owner_ = nullptr;
  wxModalEventLoop* modalLoop_ = nullptr;
  int orderZ_ = 0;
  Point layeredPosition_;
  Size layeredSize_;
  IMessageProcessor* processor_ = nullptr;
  bool paintPending_ = false;
  // One paint and one update message per batch of requests.
  hlv::platform::PostedCall paintCall_;
  hlv::platform::PostedCall updateCall_;
  bool destroyAfterModal_ = false;
  // The application icon, given at the first show or the first idle time.
  hlv::platform::PostedCall iconCall_;
  bool iconGiven_ = false;

  static std::uint32_t pressTimeout_;
};

}  // namespace UI
}  // namespace Helvar
