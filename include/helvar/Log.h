#pragma once
// The process-wide logger: one line per message on standard output,
// "[L] <tag> : message", filtered by a level.
#include <atomic>
#include <cstdarg>
#include <cstdint>

#include "helvar/helvar_export.h"

class wxLog;

namespace Helvar {

namespace LOG {
enum LEVEL : std::int32_t { ERROR = 0, WARNING = 1, INFORMATION = 2, DEBUG = 3, VERBOSE = 4 };
}

class HELVAR_EXPORT Log {
 public:
  Log() = default;
  Log& operator=(const Log& other) {
    level_.store(other.level_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
  }

  static Log INSTANCE;
  static Log& GetInstance() { return INSTANCE; }

  LOG::LEVEL GetLogLevel() const { return static_cast<LOG::LEVEL>(level_.load(std::memory_order_relaxed)); }
  void SetLogLevel(LOG::LEVEL level) { level_.store(level, std::memory_order_relaxed); }

  // `format` is a Windows-style wide format: %s and %c take wide arguments,
  // %p prints 16 upper-case hex digits; %ls and %lc work too.
  void Message(LOG::LEVEL level, const wchar_t* tag, const wchar_t* format, ...) const;
  void MessageV(LOG::LEVEL level, const wchar_t* tag, const wchar_t* format, va_list args) const;

  // Sets the level and routes wxWidgets' log messages into this logger.
  static bool Initial(LOG::LEVEL level);
  // Gives wxWidgets its previous log target back.
  static bool Cleanup();

  static const wchar_t* const TAG_CORE;      // "Helvar"
  static const wchar_t* const TAG_WX;        // "wx"
  static const wchar_t* const TAG_DESTRUCT;  // "__DESTRUCTOR__"
  static const wchar_t* const FMT_DESTRUCT;  // "%s::~%s() called."

  static std::atomic<std::intptr_t> LOCK;  // 0 free, 1 taken
  static wxLog* REDIRECT;                  // the wxWidgets bridge while initialised
  static wxLog* ORIGIN;                    // wxWidgets' target before the bridge

 private:
  std::atomic<std::int32_t> level_{0};
};

}  // namespace Helvar
