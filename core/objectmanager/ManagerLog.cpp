#include "ManagerLog.h"

namespace Helvar {

void ManagerLog(LOG::LEVEL level, const wchar_t* text) { Log::INSTANCE.Message(level, Log::TAG_CORE, L"%s", text); }

void ManagerLogId(const wchar_t* label, const UID& id) {
  // Creation by id is a hot path: skip the id's text when nobody reads it.
  if (Log::INSTANCE.GetLogLevel() < LOG::VERBOSE) return;
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_CORE, L"%s ID = {%s}", label, UidToString(id).c_str());
}

void ManagerLogPointer(const wchar_t* label, const void* pointer) {
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_CORE, L"%s = 0x%p", label, pointer);
}

}  // namespace Helvar
