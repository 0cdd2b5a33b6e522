#pragma once
// A message handler that writes down what it sees, and the window tests'
// way of naming windows in failure messages.
#include <wx/event.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "helvar/IMessageHandler.h"
#include "helvar/Identifiers.h"
#include "helvar/ui/Window.h"

namespace Helvar {
namespace UI {
namespace test {

// Counted in HLV_MODULE.uiObjects like the view tests' handlers. Logs
// "<message> <name>" for the messages it is told to log and "free <name>"
// when its last reference goes; then gives the message to `window`'s own
// handling when one is set, else swallows it.
class Recorder final : public IMessageHandler {
 public:
  static Recorder* Make(std::vector<std::string>& log, std::string name) { return new Recorder(log, std::move(name)); }

  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IMessageHandler*>(this)},
                                  {HLV_ID_IMessageHandler, static_cast<IMessageHandler*>(this)}});
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) {
      log_.push_back("free " + name_);
      delete this;
    }
    return left;
  }
  HLVRESULT HandleMessage(UINT message, WPARAM w, LPARAM l) override {
    if (logged(message)) log_.push_back(std::to_string(message) + " " + name_);
    return window ? window->HandleMessage(message, w, l) : 0;
  }

  Window* window = nullptr;  // borrowed
  std::function<bool(UINT)> logged = [](UINT message) { return message == 2; };

 private:
  Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {
    HLV_MODULE.uiObjects.fetch_add(1);
  }
  ~Recorder() { HLV_MODULE.uiObjects.fetch_sub(1); }

  std::vector<std::string>& log_;
  const std::string name_;
  std::uint32_t refs_ = 1;
};

// Frees the windows destroyed so far, as the idle handler does.
inline void RunIdle() {
  wxIdleEvent idle;
  Window::HandleIdle(idle);
}

}  // namespace test
}  // namespace UI
}  // namespace Helvar
