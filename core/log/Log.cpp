#include "helvar/Log.h"

#include <cerrno>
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

constexpr std::size_t kInitialMessageChars = 512;
constexpr std::size_t kKeptMessageChars = 1 << 16;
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
  thread_local std::vector<wchar_t> text(kInitialMessageChars);
  RewriteWideFormat(format, rewritten);
  for (;;) {
    va_list copy;
    va_copy(copy, args);
    errno = 0;
    const int written = std::vswprintf(text.data(), text.size(), rewritten.c_str(), copy);
    va_end(copy);
    if (written >= 0) {
      WriteLogLine(level, tag, text.data(), static_cast<std::size_t>(written));
      break;
    }
    // A short buffer leaves errno alone; an argument that does not convert
    // (a narrow string invalid in the current locale) sets EILSEQ. Either
    // way the line is not lost: it is written as its format text.
    if (errno != 0 || text.size() >= kMaxMessageChars) {
      WriteLogLine(level, tag, format ? format : L"", format ? std::wcslen(format) : 0);
      break;
    }
    text.resize(text.size() * 4);
  }
  // One huge message must not keep its buffer for the life of the thread.
  if (text.size() > kKeptMessageChars) std::vector<wchar_t>(kInitialMessageChars).swap(text);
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
