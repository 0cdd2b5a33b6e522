// A plug-in-like module linking both libraries: it posts an event the way a
// plug-in's worker thread would.
#include "helvar/api/Hlv1API.h"

extern "C" __attribute__((visibility("default"))) HLVRESULT BoundaryQueue(Helvar::IEventHandler* handler,
                                                                          std::int32_t type) {
  return Hlv1QueueEvent(handler, new Helvar::Event(type, 40), nullptr);
}
