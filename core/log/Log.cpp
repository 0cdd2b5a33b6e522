#include "helvar/Log.h"

#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "LineWriter.h"
#include "LogRedirect.h"
#include "WideFormat.h"

namespace Helvar {

Log Log::INSTANCE;
const wchar_t* const Log::TAG_CORE = L"Helvar";
const wchar_t* const Log::TAG_WX = L"wx";
const wchar_t* const Log::TAG_DESTRUCT = L"__DESTRUCTOR__";
const wchar_t* const Log::FMT_DESTRUCT = L"%s::~%s() called.";
std::atomic<std::intptr_t> Log::LOCK{0};
wxLog* Log::REDIRECT = nullptr;
wxLog* Log::ORIGIN = nullptr;

namespace {

// Longest message kept whole; longer ones are written as their format text.
constexpr std::size_t kMaxMessageChars = 1 << 20;

}  // namespace

void Log::Message(LOG::LEVEL level, const wchar_t* tag, const wchar_t* format, ...) const {
  if (GetLogLevel() < level) return;
  va_list args;
  va_start(args, format);
  MessageV(level, tag, format, args);
  va_end(args);
}

void Log::MessageV(LOG::LEVEL level, const wchar_t* tag, const wchar_t* format, va_list args) const {
  if (GetLogLevel() < level) return;
  thread_local std::wstring rewritten;
  thread_local std::vector<wchar_t> text(512);
  RewriteWideFormat(format, rewritten);
  for (;;) {
    va_list copy;
    va_copy(copy, args);
    const int written = std::vswprintf(text.data(), text.size(), rewritten.c_str(), copy);
    va_end(copy);
    if (written >= 0) {
      WriteLogLine(level, tag, text.data(), static_cast<std::size_t>(written));
      return;
    }
    // vswprintf does not say whether the buffer was short or the arguments
    // did not convert: grow up to a cap, then give up on the arguments.
    if (text.size() >= kMaxMessageChars) break;
    text.resize(text.size() * 4);
  }
  WriteLogLine(level, tag, rewritten.c_str(), rewritten.size());
}

bool Log::Initial(LOG::LEVEL level) {
  INSTANCE.SetLogLevel(level);
  if (REDIRECT) return true;  // already bridged; a second bridge would lose the first origin
  REDIRECT = new (std::nothrow) LogRedirect;
  if (REDIRECT) ORIGIN = wxLog::SetActiveTarget(REDIRECT);
  return true;
}

bool Log::Cleanup() {
  LogLockGuard lock;
  if (REDIRECT) {
    wxLog::SetActiveTarget(ORIGIN);
    delete REDIRECT;
    REDIRECT = nullptr;
    ORIGIN = nullptr;
  }
  return true;
}

}  // namespace Helvar
