/*
 * Formats a log line in a per-thread buffer, then writes it to standard output under a
 * process-wide spin lock. Formatting needs no lock, so threads wait for each other only during the
 * output itself.
 */
#include "LineWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cwchar>
#include <string>
#include <thread>

#include "Utf8.h"

namespace Helvar {

namespace {

struct LevelStyle {
  char letter;
  const char* colour;  // SGR sequence, null to keep the terminal's colour
};

LevelStyle StyleOf(LOG::LEVEL level) {
  switch (level) {
    case LOG::ERROR: return {'E', "\x1b[1;31m"};   // bright red
    case LOG::WARNING: return {'W', "\x1b[33m"};   // dark yellow
    case LOG::INFORMATION: return {'I', "\x1b[32m"};  // dark green
    case LOG::DEBUG: return {'D', nullptr};
    case LOG::VERBOSE: return {'V', nullptr};
  }
  return {'?', nullptr};
}

constexpr const char* kResetColour = "\x1b[0m";

// A write may take only part of the data: with 60 of 100 bytes written, the next pass sends the
// other 40. An interrupted call is repeated; other errors drop the rest.
void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // nowhere left to report it
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace

// The exchange returns the old value, so 0 means this thread took the lock; otherwise it yields
// and tries again.
LogLockGuard::LogLockGuard() {
  while (Log::LOCK.exchange(1, std::memory_order_acquire) != 0) std::this_thread::yield();
}

LogLockGuard::~LogLockGuard() { Log::LOCK.store(0, std::memory_order_release); }

void WriteLogLine(LOG::LEVEL level, const wchar_t* tag, const wchar_t* text, std::size_t length) {
  // Reused by later calls on the same thread, hence the clear below.
  thread_local std::string line;
  const LevelStyle style = StyleOf(level);
  const bool colour = style.colour && ::isatty(STDOUT_FILENO) == 1;
  line.clear();
  if (colour) line += style.colour;
  line += '[';
  line += style.letter;
  line += "] <";
  if (tag) AppendUtf8(tag, std::wcslen(tag), line);
  line += "> : ";
  if (text) AppendUtf8(text, length, line);
  if (colour) line += kResetColour;
  line += '\n';
  LogLockGuard lock;
  WriteAll(STDOUT_FILENO, line.data(), line.size());
}

}  // namespace Helvar
