#pragma once
// Window messages as the framework passes them around (numbers, parameters
// and results), and the filter a window hands its messages to first.
#include <cstdint>

#include "helvar/Unknown.h"

namespace Helvar {

// A message number, its two parameters and its result. The result is a
// 32-bit status: negative asks the window system's own handling.
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

// Installed on a window with Window::SetMessageHandler. It sees the
// window's messages below 0xBA00 before the window does; for the window's
// own handling of a message it calls Window::HandleMessage itself.
class IMessageHandler : public IUnknown {
 public:
  virtual HLVRESULT HandleMessage(UINT message, WPARAM w, LPARAM l) = 0;

 protected:
  ~IMessageHandler() = default;
};

// A window system's receiver of messages that belong to no framework
// window (the launcher's own layered window): HandleMessage is its own
// handling, ProcessMessage the routing.
class IMessageProcessor : public IMessageHandler {
 public:
  virtual HLVRESULT ProcessMessage(UINT message, WPARAM w, LPARAM l) = 0;

 protected:
  ~IMessageProcessor() = default;
};

}  // namespace Helvar
