#pragma once
// The object manager's log lines, all under the core's tag.
#include "helvar/Log.h"
#include "helvar/Uid.h"

namespace Helvar {

void ManagerLog(LOG::LEVEL level, const wchar_t* text);
// "<label> ID = {...}" at verbose level.
void ManagerLogId(const wchar_t* label, const UID& id);
// "<label> = 0x<16 hex digits>" at verbose level.
void ManagerLogPointer(const wchar_t* label, const void* pointer);

}  // namespace Helvar
