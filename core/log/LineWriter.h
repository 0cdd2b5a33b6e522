#pragma once
// The one place that puts log lines on standard output.
#include <cstddef>

#include "helvar/Log.h"

namespace Helvar {

// Writes "[L] <tag> : text" and a line feed to file descriptor 1 as UTF-8
// with a single write, under Log::LOCK. ANSI colours are added only when
// descriptor 1 is a terminal. `text` is written as it is, never as a format.
void WriteLogLine(LOG::LEVEL level, const wchar_t* tag, const wchar_t* text, std::size_t length);

// Spins on Log::LOCK (not re-entrant; nothing may log while holding it).
class LogLockGuard {
 public:
  LogLockGuard();
  ~LogLockGuard();
  LogLockGuard(const LogLockGuard&) = delete;
  LogLockGuard& operator=(const LogLockGuard&) = delete;
};

}  // namespace Helvar
