#pragma once
// Turns the toolkit's events on one layered window into window messages
// with the numbers, parameters and order the window code expects, and hands
// each to the window procedure. UI thread only.
#include <wx/event.h>
#include <wx/gdicmn.h>

#include <cstdint>

#include "platform/window/Messages.h"

namespace hlv::platform {

class LayeredFrame;

class MessageAdapter {
 public:
  explicit MessageAdapter(LayeredFrame& frame);
  ~MessageAdapter();
  MessageAdapter(const MessageAdapter&) = delete;
  MessageAdapter& operator=(const MessageAdapter&) = delete;

  // Whether a key was down as of the key messages delivered so far on the
  // UI thread (the state a window procedure sees while it runs).
  static bool KeyDownAtMessage(int virtual_key);

 private:
  void OnMouse(wxMouseEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnCrossing(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnActivate(wxActivateEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void Bind(bool bind);
  void SendMove(WParam w, LParam l);

  LayeredFrame& frame_;
  // The key message a char belongs to: chars carry its lParam, and a key
  // held with Alt gives the system variant.
  std::uint32_t char_lparam_ = 0;
  bool char_system_ = false;
  bool focused_ = false;
  // The last mouse move sent: the pointer standing still sends none.
  bool moved_ = false;
  WParam last_move_w_ = 0;
  LParam last_move_l_ = 0;
  // Where the window was at the last move: the same client point is a move
  // all the same once the window has moved under the pointer (a window
  // that follows a drag).
  wxPoint last_move_origin_;
};

}  // namespace hlv::platform
