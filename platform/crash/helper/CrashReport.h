#pragma once
// Reports a crashed process from outside: "_mini_dump.dmp" and
// "_call_stack.log" in the report folder, both written anew.
#include "platform/crash/CrashCommandLine.h"

namespace hlv::platform::crash {

// Holds the process stopped while it reads it and lets it go on afterwards.
// False when either file could not be written.
bool WriteCrashReport(const CrashFacts& facts);

}  // namespace hlv::platform::crash
