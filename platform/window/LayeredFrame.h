#pragma once
// A borderless top-level window whose whole content is a pushed picture with
// per-pixel alpha, and the window procedure that receives its messages. The
// object itself (its wxWindow*) is the native handle callers get. UI thread
// only.
#include <wx/frame.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/window/Messages.h"
#include "platform/window/OpaqueRows.h"
#include "platform/window/PixelView.h"
#include "platform/window/SurfaceMode.h"

struct _GtkWidget;
struct _cairo;
union _GdkEvent;

namespace hlv::platform {

class MessageAdapter;
class X11Surface;

// Rows not named: the whole picture changed.
inline constexpr RowRange kAllRows{0, 1 << 30};

// Coarse z band kept by the window manager.
enum class StackBand { kBelow = -1, kNormal = 0, kAbove = 1 };

class LayeredFrame : public wxFrame {
 public:
  LayeredFrame(wxWindow* parent, const wxString& title, const wxPoint& position = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
  ~LayeredFrame() override;

  // The window procedure: mouse, keyboard, focus, show, close and capture
  // messages arrive here. Derived classes override it; this base version is
  // the default procedure (a right-button up becomes a context-menu
  // request, so do Shift+F10 and the Menu key; everything else gives 0).
  virtual MessageResult WindowProc(MessageId message, WParam w, LParam l);
  // Calls the override, as sending a message to the window would.
  MessageResult SendWindowMessage(MessageId message, WParam w, LParam l) { return WindowProc(message, w, l); }
  WParam Handle() const { return reinterpret_cast<WParam>(static_cast<const wxWindow*>(this)); }

  // Replaces the window's content with `pixels` at screen `position` with
  // constant opacity `alpha`, resizing the window to the picture. Only
  // `changed` rows are sent unless the size changed, or the opacity where
  // no compositor takes it as the window's own (surface_mode). The
  // pixels are read during the call only. False when the staging memory
  // cannot be had.
  bool Push(const PixelView& pixels, const wxPoint& position, std::uint8_t alpha, RowRange changed = kAllRows);
  // The same for a picture of `size` that `rows` write straight into the
  // window's staging memory, every pixel opaque, at full opacity.
  bool PushOpaque(const OpaqueRows& rows, const wxSize& size, const wxPoint& position);
  // Keeps a picture of `area` of the screen on the X server, for
  // PushOverScreen. False when the server cannot keep one (logged).
  bool KeepScreen(const wxRect& area);
  // Shows the kept picture at `position`, with the premultiplied `colour`
  // at `alpha` over it, every pixel opaque: composed by the server at each
  // put, so that no pixel of it is held here. False without a kept picture.
  bool PushOverScreen(std::uint32_t colour, std::uint8_t alpha, const wxPoint& position);
  // Names the picture the window holds: a caller that finds it unchanged
  // since its own push knows the window still holds that picture.
  std::uint64_t PictureSerial() const;
  // Moves the window without sending pixels.
  void MoveTo(const wxPoint& position);

  // Mouse input passes through every pixel while on.
  void SetClickThrough(bool on);
  // Kept off the task bar and the pager while on (the default).
  void SetToolWindow(bool on);
  void SetStackBand(StackBand band);
  // Directly below (or above) `sibling` in the stacking order.
  void Restack(const wxTopLevelWindow& sibling, bool above);
  // Stock cursor by number: 0 the default cursor, others wxWidgets' stock
  // cursors (20 the diagonal resize cursor). False for unknown numbers.
  bool SetStockCursor(int type);

  // A close request reaches this first; false lets the window's own
  // handling veto it and send the close message (16). An override that
  // answers true has decided the request itself.
  virtual bool TakeClose(wxCloseEvent&) { return false; }

  // Sends the show message (24) before mapping and after unmapping.
  bool Show(bool show = true) override;

  SurfaceMode surface_mode() const;

 protected:
  // Every loss of the capture, our own release included, sends 533.
  void DoReleaseMouse() override;
  // Withholds the show event of a map nobody asked for (below).
  bool TryBefore(wxEvent& event) override;

 private:
  static int OnDraw(_GtkWidget* widget, _cairo* cairo, LayeredFrame* self);
  static int OnMapEvent(_GtkWidget* widget, _GdkEvent* event, LayeredFrame* self);
  static int OnConfigureEvent(_GtkWidget* widget, _GdkEvent* event, LayeredFrame* self);
  // Makes the window's surface, and makes it again for a new visual.
  friend struct LayeredFrameSurfaces;
  void RefreshSurfaceMode();
  void ApplyGeometry(const wxPoint& position, const wxSize& size);
  // Puts the window at `position` with the picture's size; `resized` when
  // its size changed (every row must be sent then). False when the staging
  // memory (`withImage`) cannot be had.
  bool Place(const wxSize& size, const wxPoint& position, bool withImage, bool& resized);
  // What every push ends with: the shape and the requests sent.
  bool Pushed();

  std::unique_ptr<X11Surface> surface_;
  std::unique_ptr<MessageAdapter> adapter_;
  wxPoint position_;
  wxSize size_;
  bool argb_ = false;
  // The X windows the toolkit had made inside this one at the last show,
  // with their offsets: window, x, y.
  std::vector<long> native_children_;
};

// Sends the requests queued for the display (after a batch of moves).
void FlushDisplay();

// The X window id behind a toolkit window, 0 when it has none yet.
unsigned long NativeXWindow(const wxWindow& window);

}  // namespace hlv::platform
