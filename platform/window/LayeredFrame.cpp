#include "platform/window/LayeredFrame.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <wx/cursor.h>
#include <wx/log.h>
#include <wx/thread.h>

#include "platform/window/CompositorWatch.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/MessageAdapter.h"
#include "platform/window/ToolkitScale.h"
#include "platform/window/X11Surface.h"

namespace hlv::platform {
namespace {

GdkWindow* GdkWindowOf(const wxWindow& window) {
  GtkWidget* widget = static_cast<GtkWidget*>(window.GetHandle());
  return widget ? gtk_widget_get_window(widget) : nullptr;
}

// The X windows the toolkit made for its own windows inside `window`, each
// with its offset in its parent: window, x, y. Known without asking the
// server.
std::vector<long> NativeDescendants(GdkWindow* window) {
  std::vector<long> found;
  std::vector<GdkWindow*> pending{window};
  while (!pending.empty()) {
    GdkWindow* parent = pending.back();
    pending.pop_back();
    for (GList* item = gdk_window_peek_children(parent); item; item = item->next) {
      auto* child = static_cast<GdkWindow*>(item->data);
      if (gdk_window_has_native(child)) {
        int x = 0, y = 0;
        gdk_window_get_position(child, &x, &y);
        found.insert(found.end(), {static_cast<long>(gdk_x11_window_get_xid(child)), x, y});
      }
      pending.push_back(child);
    }
  }
  return found;
}

// A window without the 32-bit visual has no alpha for a compositor to
// blend: it stays cut to its pixels as without one.
SurfaceMode ModeFor(bool compositor, bool argb) {
  if (!compositor) return SurfaceMode::kShaped;
  return argb ? SurfaceMode::kComposited : SurfaceMode::kOpaque;
}

// A toplevel realized before its first allocation is first given a size
// guessed from the desktop's work area, which the toolkit asks the server
// for (two to six round trips, each question also asking whether a window
// manager announces the hints). The window's own size is known: allocated
// with it, the window is made at that size and nothing is asked.
void AllocateOwnSize(GtkWidget* widget, const wxSize& size) {
  if (size.x <= 0 || size.y <= 0) return;
  // The toolkit warns about an allocation without a size request first.
  gtk_widget_get_preferred_size(widget, nullptr, nullptr);
  GtkAllocation allocation{0, 0, size.x, size.y};
  gtk_widget_size_allocate(widget, &allocation);
}

void LogFallbackOnce(SurfaceMode mode) {
  static bool logged_shaped = false;
  static bool logged_opaque = false;
  if (mode == SurfaceMode::kShaped && !logged_shaped) {
    logged_shaped = true;
    wxLogWarning("No compositing manager runs: layered windows are cut to their pixels with alpha >= 128.");
  } else if (mode == SurfaceMode::kOpaque && !logged_opaque) {
    logged_opaque = true;
    wxLogWarning("The display offers no 32-bit visual: layered windows are opaque and cut to their pixels with alpha >= 128.");
  }
}

// A window manager puts the window into a frame of its own between the map
// request and the map, the frame first at the screen's corner. The toolkit
// takes the window's place on the screen from the server when it handles a
// configure notice: one still queued from before the map, handled while the
// new frame stood at the corner, leaves it with (0,0), and a manager that
// sends no notice of its own after it moved the frame leaves it there. The
// toolkit finds the widget under a drag (and places what it shows beside the
// window) from that place: a drop anywhere but near the corner went
// nowhere. When the place the toolkit has is not the one asked for, the
// server is asked, and a notice of the real place is sent as the manager
// would have. `wanted` is the place asked for (wxDefaultPosition for none).
void TellToolkitItsPlace(GdkWindow* window, const wxPoint& wanted) {
  int x = 0, y = 0;
  gdk_window_get_position(window, &x, &y);
  if (wanted != wxDefaultPosition && wxPoint(x, y) == wanted) return;
  int screen_x = 0, screen_y = 0;
  gdk_window_get_origin(window, &screen_x, &screen_y);
  if (screen_x == x && screen_y == y) return;
  XEvent notice{};
  notice.xconfigure.type = ConfigureNotify;
  notice.xconfigure.send_event = True;
  notice.xconfigure.display = GDK_WINDOW_XDISPLAY(window);
  notice.xconfigure.event = notice.xconfigure.window = gdk_x11_window_get_xid(window);
  notice.xconfigure.x = screen_x;
  notice.xconfigure.y = screen_y;
  notice.xconfigure.width = gdk_window_get_width(window);
  notice.xconfigure.height = gdk_window_get_height(window);
  notice.xconfigure.above = None;
  notice.xconfigure.override_redirect = False;
  XSendEvent(notice.xconfigure.display, notice.xconfigure.window, False, StructureNotifyMask, &notice);
  gdk_display_flush(gdk_window_get_display(window));
}

}  // namespace

struct LayeredFrameSurfaces {
  // The window's surface on its current X window.
  static void Attach(LayeredFrame& frame, SurfaceMode mode) {
    GdkWindow* gdk_window = GdkWindowOf(frame);
    GdkVisual* visual = gdk_window_get_visual(gdk_window);
    frame.argb_ = gdk_visual_get_depth(visual) == 32;
    frame.surface_ = std::make_unique<X11Surface>(GDK_WINDOW_XDISPLAY(gdk_window), gdk_x11_window_get_xid(gdk_window),
                                                  gdk_x11_visual_get_xvisual(visual), gdk_visual_get_depth(visual),
                                                  mode);
  }

  // A hidden window made before a compositor started (or ended) is made
  // again with the visual the display now asks for, keeping its picture
  // and its click-through setting.
  static void FollowCompositor(LayeredFrame& frame, bool compositor) {
    auto* widget = static_cast<GtkWidget*>(frame.GetHandle());
    GdkScreen* screen = gtk_widget_get_screen(widget);
    GdkVisual* wanted = compositor ? gdk_screen_get_rgba_visual(screen) : gdk_screen_get_system_visual(screen);
    GdkWindow* old_window = gtk_widget_get_window(widget);
    if (!wanted || !old_window || gdk_window_get_visual(old_window) == wanted || frame.IsShown()) return;
    std::unique_ptr<X11Surface> old = std::move(frame.surface_);
    gtk_widget_unrealize(widget);
    gtk_widget_set_visual(widget, wanted);
    gtk_widget_realize(widget);
    gdk_window_move_resize(GdkWindowOf(frame), frame.position_.x, frame.position_.y, frame.size_.x, frame.size_.y);
    Attach(frame, ModeFor(compositor, gdk_visual_get_depth(wanted) == 32));
    frame.surface_->TakeOver(*old);
  }
};

unsigned long NativeXWindow(const wxWindow& window) {
  GdkWindow* gdk_window = GdkWindowOf(window);
  return gdk_window && GDK_IS_X11_WINDOW(gdk_window) ? gdk_x11_window_get_xid(gdk_window) : 0;
}

LayeredFrame::LayeredFrame(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size)
    : position_(position), size_(size) {
  wxASSERT(wxIsMainThread());
  UseUnitWindowScale();
  // Asked before Create: the toolkit then paints no background of its own.
  SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
  Create(parent, wxID_ANY, title, position, size, wxBORDER_NONE);
  GtkWidget* widget = static_cast<GtkWidget*>(GetHandle());
  wxASSERT(!gtk_widget_get_realized(widget));
  // Under a compositor the window takes the 32-bit visual. Without one it
  // keeps the screen's own: the server redirects a 32-bit window by itself
  // there, so each map would allocate and fill a backing picture of the
  // window's size and each put would be copied twice (into it, then onto
  // the screen), for alpha that nothing blends anyway.
  const bool compositor = ToolkitCompositorRunning();
  if (compositor)
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget)))
      gtk_widget_set_visual(widget, rgba);
  gtk_widget_set_app_paintable(widget, TRUE);
  AllocateOwnSize(widget, size);
  gtk_widget_realize(widget);
  // Exposes put the staged picture again, straight from its image; nothing
  // of the toolkit's own drawing reaches the window. Without a double
  // buffer the toolkit copies nothing of its own over the window after a
  // draw, so a draw that finds the window intact can leave it alone.
  g_signal_connect(widget, "draw", G_CALLBACK(&LayeredFrame::OnDraw), this);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_widget_set_double_buffered(widget, FALSE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  // After the toolkit's own handler, which takes every map for a show.
  g_signal_connect(widget, "map-event", G_CALLBACK(&LayeredFrame::OnMapEvent), this);
  // For every configure notice wxWidgets asks the server where the window
  // is: with no window manager to announce frame extents, it walks up the
  // window tree and reads properties, five to eight round trips. An
  // animation moves each of the launcher's windows every 10 ms, and a
  // notice of the place this frame asked for tells the toolkit nothing it
  // does not know: only a notice of another place (a window manager's
  // move) goes on to wxWidgets' handler, which ours stands in for.
  const guint configure = g_signal_lookup("configure-event", GTK_TYPE_WIDGET);
  const auto toolkit_handler = static_cast<wxTopLevelWindowGTK*>(this);
  if (g_signal_handlers_block_matched(widget, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
                                      configure, 0, nullptr, nullptr, toolkit_handler) > 0)
    g_signal_connect(widget, "configure-event", G_CALLBACK(&LayeredFrame::OnConfigureEvent), this);

  const bool argb = gdk_visual_get_depth(gdk_window_get_visual(gtk_widget_get_window(widget))) == 32;
  SurfaceMode mode = ModeFor(compositor, argb);
  LogFallbackOnce(mode);
  LayeredFrameSurfaces::Attach(*this, mode);
  SetToolWindow(true);
  // The client area takes the keyboard whenever the window has the focus:
  // a frame without child controls would otherwise get no key events.
  SetCanFocus(true);
  gtk_window_set_focus(GTK_WINDOW(widget), m_focusWidget);
  adapter_ = std::make_unique<MessageAdapter>(*this);
}

LayeredFrame::~LayeredFrame() {
  GtkWidget* widget = static_cast<GtkWidget*>(GetHandle());
  if (widget) g_signal_handlers_disconnect_by_data(widget, this);
  adapter_.reset();
  surface_.reset();
}

// A window manager slow to handle the map request of a show can map the
// window after it was hidden again (then it withdraws it), and any client
// may map a hidden window. The toolkit takes such a map for a show: it
// calls the window shown and sends a show event. The window stays hidden:
// the event is withheld, the toolkit's flag put back and the window
// withdrawn again.
bool LayeredFrame::TryBefore(wxEvent& event) {
  if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown() &&
      !gtk_widget_get_visible(static_cast<GtkWidget*>(GetHandle())))
    return true;
  return wxFrame::TryBefore(event);
}

int LayeredFrame::OnMapEvent(_GtkWidget* widget, _GdkEvent*, LayeredFrame* self) {
  if (gtk_widget_get_visible(widget)) {
    if (GdkWindow* window = gtk_widget_get_window(widget)) TellToolkitItsPlace(window, self->position_);
    return FALSE;
  }
  self->wxWindowBase::Show(false);
  if (GdkWindow* window = gtk_widget_get_window(widget)) gdk_window_withdraw(window);
  return FALSE;
}

int LayeredFrame::OnConfigureEvent(_GtkWidget*, _GdkEvent* event, LayeredFrame* self) {
  const wxPoint reported(event->configure.x, event->configure.y);
  if (reported != self->position_ || self->GetPosition() != self->position_)
    self->GTKConfigureEvent(reported.x, reported.y);
  return FALSE;
}

int LayeredFrame::OnDraw(_GtkWidget*, _cairo*, LayeredFrame* self) {
  self->surface_->Repair();
  return TRUE;
}

void LayeredFrame::RefreshSurfaceMode() {
  const bool compositor = ToolkitCompositorRunning();
  LayeredFrameSurfaces::FollowCompositor(*this, compositor);
  SurfaceMode mode = ModeFor(compositor, argb_);
  LogFallbackOnce(mode);
  surface_->SetMode(mode);
  surface_->ApplyShape();
}

void LayeredFrame::ApplyGeometry(const wxPoint& position, const wxSize& size) {
  position_ = position;
  size_ = size;
  // The toolkit keeps its own idea of the geometry; the X window changes at
  // once so that the pixels that follow land in the new rectangle.
  SetSize(position.x, position.y, size.x, size.y, wxSIZE_ALLOW_MINUS_ONE);
  gdk_window_move_resize(GdkWindowOf(*this), position.x, position.y, size.x, size.y);
}

bool LayeredFrame::Place(const wxSize& size, const wxPoint& position, bool withImage, bool& resized) {
  resized = size != size_ || surface_->width() != size.x || surface_->height() != size.y;
  if (resized) {
    if (!surface_->Resize(size.x, size.y, withImage)) return false;
    ApplyGeometry(position, size);
  } else if (position != position_) {
    MoveTo(position);
  }
  return true;
}

bool LayeredFrame::Pushed() {
  surface_->ApplyShape();
  gdk_display_flush(gdk_window_get_display(GdkWindowOf(*this)));
  return true;
}

bool LayeredFrame::Push(const PixelView& pixels, const wxPoint& position, std::uint8_t alpha, RowRange changed) {
  wxASSERT(wxIsMainThread());
  if (!pixels.pixels || pixels.width <= 0 || pixels.height <= 0) return false;
  const wxSize size(pixels.width, pixels.height);
  bool full = false;
  if (!Place(size, position, !surface_->Fills(pixels) && !surface_->ShowsNothing(alpha), full)) return false;
  RowRange rows = full ? RowRange{0, size.y} : changed;
  if (rows.first < 0) {
    rows.count += rows.first;
    rows.first = 0;
  }
  if (rows.count > size.y - rows.first) rows.count = size.y - rows.first;
  return surface_->Push(pixels, alpha, rows, full) && Pushed();
}

bool LayeredFrame::PushOpaque(const OpaqueRows& rows, const wxSize& size, const wxPoint& position) {
  wxASSERT(wxIsMainThread());
  if (size.x <= 0 || size.y <= 0) return false;
  bool resized = false;
  return Place(size, position, true, resized) && surface_->PushOpaque(rows) && Pushed();
}

bool LayeredFrame::KeepScreen(const wxRect& area) {
  wxASSERT(wxIsMainThread());
  return surface_->KeepScreen(area.x, area.y, area.width, area.height);
}

bool LayeredFrame::PushOverScreen(std::uint32_t colour, std::uint8_t alpha, const wxPoint& position) {
  wxASSERT(wxIsMainThread());
  const wxSize size(surface_->kept_width(), surface_->kept_height());
  if (size.x <= 0 || size.y <= 0) return false;
  bool resized = false;
  return Place(size, position, false, resized) && surface_->PushOverScreen(colour, alpha) && Pushed();
}

void LayeredFrame::MoveTo(const wxPoint& position) {
  position_ = position;
  Move(position);
  gdk_window_move(GdkWindowOf(*this), position.x, position.y);
}

void LayeredFrame::SetClickThrough(bool on) {
  surface_->SetClickThrough(on);
  surface_->ApplyShape();
}

void LayeredFrame::SetToolWindow(bool on) {
  GtkWindow* window = GTK_WINDOW(GetHandle());
  gtk_window_set_skip_taskbar_hint(window, on);
  gtk_window_set_skip_pager_hint(window, on);
}

void LayeredFrame::SetStackBand(StackBand band) {
  GtkWindow* window = GTK_WINDOW(GetHandle());
  gtk_window_set_keep_above(window, band == StackBand::kAbove);
  gtk_window_set_keep_below(window, band == StackBand::kBelow);
}

void LayeredFrame::Restack(const wxTopLevelWindow& sibling, bool above) {
  GdkWindow* mine = GdkWindowOf(*this);
  GdkWindow* other = GdkWindowOf(sibling);
  if (!mine || !other) return;
  // Through the window manager when one runs, else directly; a sibling that
  // is not ours to restack against must not end the program.
  GdkDisplay* display = gdk_window_get_display(mine);
  gdk_x11_display_error_trap_push(display);
  gdk_window_restack(mine, other, above);
  gdk_x11_display_error_trap_pop_ignored(display);
}

void FlushDisplay() {
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
}

SurfaceMode LayeredFrame::surface_mode() const { return surface_->mode(); }

std::uint64_t LayeredFrame::PictureSerial() const { return surface_->picture(); }

bool LayeredFrame::SetStockCursor(int type) {
  if (type == 0) {
    // wxWidgets' stock cursor 0 has no GTK cursor; the null cursor restores
    // the default one.
    SetCursor(wxNullCursor);
    return true;
  }
  if (type < 0 || type >= wxCURSOR_MAX) return false;
  wxCursor cursor(static_cast<wxStockCursor>(type));
  if (!cursor.IsOk()) return false;
  SetCursor(cursor);
  return true;
}

bool LayeredFrame::Show(bool show) {
  wxASSERT(wxIsMainThread());
  if (show == IsShown()) return false;
  if (show) {
    // The show message finds the window in the mode it shows in: an owner
    // prepares its first picture there (without a compositor the launcher
    // reads the desktop it will dim).
    RefreshSurfaceMode();
    SendWindowMessage(msg::kShowWindow, 1, 0);
    // A window manager moves the window into a frame of its own at each
    // map and back out at each hide, and the toolkit sometimes keeps a
    // place the window had in that frame (0,0) as its position: shown
    // again, the window would go there.
    if (position_ != wxDefaultPosition && GetPosition() != position_) MoveTo(position_);
    bool changed = wxFrame::Show(true);
    // Mapping realises the toolkit's child windows, which need the shape.
    // Reading them from the server is a round trip, which would wait behind
    // the map (and a compositor's redraw of it): after the first map they
    // are read again only when the toolkit has made or moved X windows of
    // its own inside this one.
    std::vector<long> native = NativeDescendants(GdkWindowOf(*this));
    surface_->ReapplyShape(native != native_children_);
    native_children_ = std::move(native);
    return changed;
  }
  bool changed = wxFrame::Show(false);
  SendWindowMessage(msg::kShowWindow, 0, 0);
  return changed;
}

void LayeredFrame::DoReleaseMouse() {
  wxFrame::DoReleaseMouse();
  SendWindowMessage(msg::kCaptureChanged, 0, 0);
}

MessageResult LayeredFrame::WindowProc(MessageId message, WParam w, LParam l) {
  switch (message) {
    case msg::kRButtonUp: {
      wxPoint screen = ClientToScreen(wxPoint(LowSigned(static_cast<std::uintptr_t>(l)), HighSigned(static_cast<std::uintptr_t>(l))));
      SendWindowMessage(msg::kContextMenu, Handle(), MakeLParam(screen.x, screen.y));
      return 0;
    }
    case msg::kSysKeyDown:
      if (w == static_cast<WParam>(vk::kF10) && MessageAdapter::KeyDownAtMessage(vk::kShift))
        SendWindowMessage(msg::kContextMenu, Handle(), MakeLParam(-1, -1));
      return 0;
    case msg::kKeyUp:
      if (w == static_cast<WParam>(vk::kApps)) SendWindowMessage(msg::kContextMenu, Handle(), MakeLParam(-1, -1));
      return 0;
    default:
      return 0;
  }
}

}  // namespace hlv::platform
