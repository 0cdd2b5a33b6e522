#include "platform/window/MessageAdapter.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <bitset>

#include "platform/window/KeyCodes.h"
#include "platform/window/LayeredFrame.h"

namespace hlv::platform {
namespace {

// Key state per the delivered key messages; touched on the UI thread only.
std::bitset<256>& MessageKeyState() {
  static std::bitset<256> state;
  return state;
}

struct ButtonMessage {
  wxEventType type;
  MessageId message;
  int x_button;            // high word of wParam for the X buttons, else 0
  std::uint32_t flag;      // the button's own flag
  int change;              // +1 pressed, -1 released
};

const ButtonMessage kButtons[] = {
    {wxEVT_LEFT_DOWN, msg::kLButtonDown, 0, mk::kLButton, 1},
    {wxEVT_LEFT_UP, msg::kLButtonUp, 0, mk::kLButton, -1},
    {wxEVT_LEFT_DCLICK, msg::kLButtonDblClk, 0, mk::kLButton, 1},
    {wxEVT_RIGHT_DOWN, msg::kRButtonDown, 0, mk::kRButton, 1},
    {wxEVT_RIGHT_UP, msg::kRButtonUp, 0, mk::kRButton, -1},
    {wxEVT_RIGHT_DCLICK, msg::kRButtonDblClk, 0, mk::kRButton, 1},
    {wxEVT_MIDDLE_DOWN, msg::kMButtonDown, 0, mk::kMButton, 1},
    {wxEVT_MIDDLE_UP, msg::kMButtonUp, 0, mk::kMButton, -1},
    {wxEVT_MIDDLE_DCLICK, msg::kMButtonDblClk, 0, mk::kMButton, 1},
    {wxEVT_AUX1_DOWN, msg::kXButtonDown, 1, mk::kXButton1, 1},
    {wxEVT_AUX1_UP, msg::kXButtonUp, 1, mk::kXButton1, -1},
    {wxEVT_AUX1_DCLICK, msg::kXButtonDblClk, 1, mk::kXButton1, 1},
    {wxEVT_AUX2_DOWN, msg::kXButtonDown, 2, mk::kXButton2, 1},
    {wxEVT_AUX2_UP, msg::kXButtonUp, 2, mk::kXButton2, -1},
    {wxEVT_AUX2_DCLICK, msg::kXButtonDblClk, 2, mk::kXButton2, 1},
    {wxEVT_MOTION, msg::kMouseMove, 0, 0, 0},
};

// The buttons pressed in our windows and not yet released. A press's own
// event state (and the toolkit's query) leaves out the buttons already
// held, and X keeps no state bits for the extra buttons at all; the window
// code expects them among the flags. A press's implicit grab brings its
// release to the same window. UI thread only.
std::uint32_t& HeldButtons() {
  static std::uint32_t held = 0;
  return held;
}

// The button and modifier flags of the X event being handled.
std::uint32_t MouseFlags(const wxMouseEvent& event) {
  std::uint32_t flags = 0;
  GdkModifierType state;
  if (gtk_get_current_event_state(&state)) {
    if (state & GDK_BUTTON1_MASK) flags |= mk::kLButton;
    if (state & GDK_BUTTON3_MASK) flags |= mk::kRButton;
    if (state & GDK_BUTTON2_MASK) flags |= mk::kMButton;
    // A motion's state names every core button held. A drag loop's grab
    // takes the release of the button that started it away from us.
    if (event.GetEventType() == wxEVT_MOTION)
      HeldButtons() &= ~(mk::kLButton | mk::kRButton | mk::kMButton) | flags;
    if (state & GDK_SHIFT_MASK) flags |= mk::kShift;
    if (state & GDK_CONTROL_MASK) flags |= mk::kControl;
  } else {
    if (event.LeftIsDown()) flags |= mk::kLButton;
    if (event.RightIsDown()) flags |= mk::kRButton;
    if (event.MiddleIsDown()) flags |= mk::kMButton;
    if (event.ShiftDown()) flags |= mk::kShift;
    if (event.ControlDown()) flags |= mk::kControl;
  }
  if (event.Aux1IsDown()) flags |= mk::kXButton1;
  if (event.Aux2IsDown()) flags |= mk::kXButton2;
  return flags | HeldButtons();
}

// The toolkit names the Super keys Alt; their key symbols tell them apart.
int VirtualKeyOf(const wxKeyEvent& event) {
  if (int from_symbol = VirtualKeyFromKeySym(event.GetRawKeyCode())) return from_symbol;
  return VirtualKeyFromWx(event.GetKeyCode());
}

// The modifiers as the event saw them; a modifier's own key message sets
// its bit itself.
void SyncModifiers(const wxKeyEvent& event, int virtual_key) {
  std::bitset<256>& state = MessageKeyState();
  if (virtual_key != vk::kShift) state[vk::kShift] = event.ShiftDown();
  if (virtual_key != vk::kControl) state[vk::kControl] = event.ControlDown();
  if (virtual_key != vk::kMenu) state[vk::kMenu] = event.AltDown();
}

bool SystemKey(int virtual_key) {
  const std::bitset<256>& state = MessageKeyState();
  return !state[vk::kControl] && (state[vk::kMenu] || virtual_key == vk::kF10);
}

// The last focus change between two of our windows, so that the window
// gaining the focus can name the one that lost it. UI thread only.
struct FocusHandOver {
  WParam from = 0;
  const LayeredFrame* to = nullptr;
};
FocusHandOver& LastHandOver() {
  static FocusHandOver hand_over;
  return hand_over;
}

// The layered window that holds the X input focus now, if any. The server
// has already moved the focus when the old window hears of it.
LayeredFrame* FocusedFrame() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return nullptr;
  ::Window focus = None;
  int revert = 0;
  XGetInputFocus(GDK_DISPLAY_XDISPLAY(display), &focus, &revert);
  if (focus == None) return nullptr;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* frame = dynamic_cast<LayeredFrame*>(window);
    if (frame && NativeXWindow(*frame) == focus) return frame;
  }
  return nullptr;
}

}  // namespace

MessageAdapter::MessageAdapter(LayeredFrame& frame) : frame_(frame) { Bind(true); }

MessageAdapter::~MessageAdapter() { Bind(false); }

bool MessageAdapter::KeyDownAtMessage(int virtual_key) {
  return virtual_key > 0 && virtual_key < 256 && MessageKeyState()[static_cast<std::size_t>(virtual_key)];
}

void MessageAdapter::Bind(bool bind) {
  auto hook = [&](auto type, auto method) {
    if (bind)
      frame_.Bind(type, method, this);
    else
      frame_.Unbind(type, method, this);
  };
  for (const ButtonMessage& button : kButtons)
    hook(wxEventTypeTag<wxMouseEvent>(button.type), &MessageAdapter::OnMouse);
  hook(wxEVT_MOUSEWHEEL, &MessageAdapter::OnWheel);
  hook(wxEVT_ENTER_WINDOW, &MessageAdapter::OnCrossing);
  hook(wxEVT_LEAVE_WINDOW, &MessageAdapter::OnCrossing);
  hook(wxEVT_KEY_DOWN, &MessageAdapter::OnKeyDown);
  hook(wxEVT_CHAR, &MessageAdapter::OnChar);
  hook(wxEVT_KEY_UP, &MessageAdapter::OnKeyUp);
  hook(wxEVT_ACTIVATE, &MessageAdapter::OnActivate);
  hook(wxEVT_CLOSE_WINDOW, &MessageAdapter::OnClose);
  hook(wxEVT_MOUSE_CAPTURE_LOST, &MessageAdapter::OnCaptureLost);
  hook(wxEVT_CONTEXT_MENU, &MessageAdapter::OnContextMenu);
}

void MessageAdapter::OnMouse(wxMouseEvent& event) {
  event.Skip();
  for (const ButtonMessage& button : kButtons) {
    if (button.type != event.GetEventType()) continue;
    if (button.change < 0) HeldButtons() &= ~button.flag;
    std::uint32_t flags = MouseFlags(event);
    if (button.change > 0) {
      flags |= button.flag;
      HeldButtons() |= button.flag;
    }
    if (button.change < 0) flags &= ~button.flag;
    wxPoint at = event.GetPosition();
    LParam l = MakeLParam(at.x, at.y);
    if (button.message == msg::kMouseMove) {
      SendMove(static_cast<WParam>(flags), l);
      return;
    }
    // The toolkit may fold the last motion into the button event; the
    // pointer got there first all the same.
    if (!moved_ || last_move_l_ != l) {
      std::uint32_t before = button.change > 0 ? flags & ~button.flag : flags | button.flag;
      SendMove(static_cast<WParam>(before), l);
    }
    frame_.SendWindowMessage(button.message, MakeWParam(static_cast<int>(flags), button.x_button), l);
    return;
  }
}

void MessageAdapter::SendMove(WParam w, LParam l) {
  const wxPoint origin = frame_.GetPosition();
  if (moved_ && w == last_move_w_ && l == last_move_l_ && origin == last_move_origin_) return;
  moved_ = true;
  last_move_w_ = w;
  last_move_l_ = l;
  last_move_origin_ = origin;
  frame_.SendWindowMessage(msg::kMouseMove, w, l);
}

void MessageAdapter::OnWheel(wxMouseEvent& event) {
  event.Skip();
  int delta_unit = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : kWheelDelta;
  int delta = event.GetWheelRotation() * kWheelDelta / delta_unit;
  bool horizontal = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
  wxPoint screen = frame_.ClientToScreen(event.GetPosition());
  frame_.SendWindowMessage(horizontal ? msg::kMouseHWheel : msg::kMouseWheel,
                           MakeWParam(static_cast<int>(MouseFlags(event)), delta), MakeLParam(screen.x, screen.y));
}

void MessageAdapter::OnCrossing(wxMouseEvent& event) {
  event.Skip();
  wxPoint at = event.GetPosition();
  if (event.Entering()) {
    // Arriving over the window is a move as well, even to the point of the
    // last one: the toolkit drops the leave while another window holds the
    // pointer (a pop-up menu), and the pointer may come back to that point.
    moved_ = false;
    frame_.SendWindowMessage(msg::kMouseEntered, 0, MakeLParam(at.x, at.y));
    SendMove(static_cast<WParam>(MouseFlags(event)), MakeLParam(at.x, at.y));
  } else {
    moved_ = false;
    frame_.SendWindowMessage(msg::kMouseLeft, 0, MakeLParam(at.x, at.y));
  }
}

void MessageAdapter::OnKeyDown(wxKeyEvent& event) {
  // Skipped so that the toolkit goes on to produce the char event.
  event.Skip();
  int virtual_key = VirtualKeyOf(event);
  SyncModifiers(event, virtual_key);
  std::bitset<256>& state = MessageKeyState();
  bool was_down = virtual_key != 0 && state[static_cast<std::size_t>(virtual_key)];
  if (virtual_key != 0) state[static_cast<std::size_t>(virtual_key)] = true;
  bool system = SystemKey(virtual_key);
  char_lparam_ = KeyMessageLParam(ScanCodeFromXKeyCode(event.GetRawKeyFlags()), state[vk::kMenu], was_down, false);
  char_system_ = system;
  if (virtual_key != 0)
    frame_.SendWindowMessage(system ? msg::kSysKeyDown : msg::kKeyDown, static_cast<WParam>(virtual_key),
                             static_cast<LParam>(char_lparam_));
}

void MessageAdapter::OnChar(wxKeyEvent& event) {
  event.Skip();
  wxChar code = event.GetUnicodeKey();
  if (code == WXK_NONE) return;
  // Control with a letter types the control character, as a keyboard would.
  if (event.ControlDown() && ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))) code &= 0x1F;
  frame_.SendWindowMessage(char_system_ ? msg::kSysChar : msg::kChar, static_cast<WParam>(code),
                           static_cast<LParam>(char_lparam_));
}

void MessageAdapter::OnKeyUp(wxKeyEvent& event) {
  event.Skip();
  int virtual_key = VirtualKeyOf(event);
  if (virtual_key == 0) return;
  SyncModifiers(event, virtual_key);
  std::bitset<256>& state = MessageKeyState();
  bool system = SystemKey(virtual_key);
  bool alt = state[vk::kMenu];
  state[static_cast<std::size_t>(virtual_key)] = false;
  std::uint32_t l = KeyMessageLParam(ScanCodeFromXKeyCode(event.GetRawKeyFlags()), alt, true, true);
  frame_.SendWindowMessage(system ? msg::kSysKeyUp : msg::kKeyUp, static_cast<WParam>(virtual_key),
                           static_cast<LParam>(l));
}

void MessageAdapter::OnActivate(wxActivateEvent& event) {
  event.Skip();
  // Only real changes: the toolkit also reports a loss for a window that
  // never had the focus.
  if (event.GetActive() == focused_) return;
  focused_ = event.GetActive();
  FocusHandOver& hand_over = LastHandOver();
  if (focused_) {
    // The window that lost the focus to this one, when it is ours.
    WParam from = hand_over.to == &frame_ ? hand_over.from : 0;
    hand_over = {};
    frame_.SendWindowMessage(msg::kSetFocus, from, 0);
  } else {
    LayeredFrame* to = FocusedFrame();
    if (to == &frame_) to = nullptr;
    hand_over = {frame_.Handle(), to};
    frame_.SendWindowMessage(msg::kKillFocus, to ? to->Handle() : 0, 0);
  }
}

void MessageAdapter::OnClose(wxCloseEvent& event) {
  if (frame_.TakeClose(event)) return;
  // The window's owner decides what closing means; the toolkit must not
  // destroy the window behind its back.
  if (event.CanVeto()) event.Veto();
  frame_.SendWindowMessage(msg::kClose, 0, 0);
}

void MessageAdapter::OnCaptureLost(wxMouseCaptureLostEvent&) {
  frame_.SendWindowMessage(msg::kCaptureChanged, 0, 0);
}

void MessageAdapter::OnContextMenu(wxContextMenuEvent&) {
  // The toolkit reports it before the right-button up; the default window
  // procedure produces the request after the button up instead.
}

}  // namespace hlv::platform
