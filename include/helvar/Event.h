#pragma once
// Event records and the interface that receives them. A record's `size`
// counts its data fields (not the virtual table pointer): 40 for a bare
// record, more for records that carry extra fields.
#include <cstdint>

#include "helvar/Unknown.h"

namespace Helvar {

class HELVAR_EXPORT Event {
 public:
  Event(std::int32_t type, std::uint32_t size) : type(type), size(size) {}
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;

  // Reserved for records that want to name their own kind; 0 for every
  // record the core sends.
  virtual std::intptr_t GetKind() const { return 0; }
  // Frees a heap record inside the module that allocated it.
  virtual void Destroy() { delete this; }
  virtual ~Event() = default;

  std::int32_t type;
  std::uint32_t size;
  std::uint64_t reserved = 0;
  std::uintptr_t param1 = 0;
  std::intptr_t param2 = 0;
  std::int32_t code = 0;
};

class IEventHandler : public IUnknown {
 public:
  // 0: consumed. Broadcasts ignore the result.
  virtual HLVRESULT HandleEvent(Event& event) = 0;

 protected:
  ~IEventHandler() = default;
};

// A handler whose life is not counted: an object that outlives every record
// naming it (a static, or an object that unbinds before it goes). It answers
// no interface query.
class UncountedEventHandler : public IEventHandler {
 public:
  HLVRESULT QueryInterface(const UID&, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }

 protected:
  ~UncountedEventHandler() = default;
};

// Event types the core itself sends or routes.
namespace EVENT {
enum TYPE : std::int32_t {
  QUIT = 18,
  SHOW_WINDOW = 24,
  CONTEXT_MENU = 123,
  COMMAND = 273,
  TIMER = 275,
  HSCROLL = 276,
  VSCROLL = 277,
  MOUSE_LEAVE = 675,
  LAUNCHER_SHOW = 0x501,
  GESTURE = 0x503,
  NOTIFICATIONS = 0xA000,  // from here up views skip their bound handlers
  TASK_DONE = 0xA100,
  DATA_UPDATE = 0xA120,
  STATE = 0xBFFF,
};
}

}  // namespace Helvar
