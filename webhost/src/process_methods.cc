// The process functions over the host and libuv.
#include "src/process_methods.h"

#include "src/errors.h"
#include "src/runtime.h"

#include <sys/stat.h>
#include <uv.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

constexpr uint64_t kNanosecondsPerSecond = 1000000000;

}  // namespace

void ProcessChdir(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>&,
                  CefString& exception) {
  if (arguments.size() != 1 || !arguments[0]->IsString())
    return SetStaticException("Bad argument.", exception);
  std::string directory;
  // A path that PathArgument refuses, such as one holding U+0000, is reported as EINVAL under
  // uv_chdir's name, although uv_chdir is not called.
  if (!PathArgument(arguments[0], &directory)) return UVSyscallException(UV_EINVAL, "uv_chdir", exception);
  // The working directory belongs to the whole process, so relative paths on every thread follow
  // the change.
  int err = uv_chdir(directory.c_str());
  if (err != 0) UVSyscallException(err, "uv_chdir", exception);
}

void ProcessCwd(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>& retval,
                CefString& exception) {
  std::string buffer(PATH_MAX, '\0');
  size_t size = buffer.size();
  int err = uv_cwd(&buffer[0], &size);
  // A deeper folder than PATH_MAX: libuv tells the size it needs.
  while (err == UV_ENOBUFS && size > buffer.size()) {
    // Each round needs a size larger than the buffer, so the loop grows or ends. It can take more
    // than one round, because the working directory may change between two calls.
    buffer.resize(size);
    err = uv_cwd(&buffer[0], &size);
  }
  if (err != 0) return UVSyscallException(err, "uv_cwd", exception);
  // On success size is the path's length without the terminator; cutting there keeps the buffer's
  // zero padding out of the string.
  buffer.resize(size);
  retval = CefV8Value::CreateString(buffer);
}

void ProcessUmask(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                  CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (arguments.empty() || arguments[0]->IsUndefined()) {
    // umask() reveals the current mask only by setting a new one, so a plain read sets 0 and puts
    // the old mask back at once.
    mode_t old = umask(0);
    umask(old);
    retval = CefV8Value::CreateUInt(static_cast<uint32_t>(old));
    return;
  }
  CefRefPtr<CefV8Value> argument = arguments[0];
  uint32_t mask = 0;
  if (argument->IsInt() || argument->IsUInt()) {
    mask = argument->GetUIntValue();
  } else if (argument->IsString()) {
    // Digits beyond 32 bits wrap, as an unsigned number does.
    CefString text = argument->GetStringValue();
    for (char16_t c : text.ToString16()) {
      // The check comes before any change to the process, so a bad digit leaves the mask as it
      // was. An empty string has no digits and gives 0.
      if (c < u'0' || c > u'7') return SetStaticException("invalid octal string", exception);
      // Shifts in one octal digit at a time: "755" goes through 7 and 61 to 493, which is 0755.
      mask = mask * 8 + static_cast<uint32_t>(c - u'0');
    }
  } else {
    return SetStaticException("argument must be an integer or octal string.", exception);
  }
  // Only the nine permission bits are kept, so of an octal string the last three digits count:
  // "1022" sets 022.
  mode_t old = umask(static_cast<mode_t>(mask & 0777));
  retval = CefV8Value::CreateUInt(static_cast<uint32_t>(old));
}

void ProcessKill(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                 CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (arguments.size() != 2) return SetStaticException("Bad argument.", exception);
  // The result is 0 or a negative libuv code. It is returned as a number; only a wrong argument
  // count throws.
  int err = uv_kill(arguments[0]->GetIntValue(), arguments[1]->GetIntValue());
  retval = CefV8Value::CreateInt(err);
}

// Without an argument this gives the clock's reading, and with an earlier reading the time since
// then. With the clock at 5200000000 ns, [3, 900000000] leaves 1300000000 and gives [1,
// 300000000].
void ProcessHrtime(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                   CefRefPtr<CefV8Value>& retval, CefString& exception) {
  uint64_t now = uv_hrtime();
  if (!arguments.empty() && !arguments[0]->IsUndefined()) {
    CefRefPtr<CefV8Value> previous = arguments[0];
    if (!previous->IsArray() || previous->GetArrayLength() != 2)
      return SetStaticException("process.hrtime() only accepts an Array tuple.", exception);
    CefRefPtr<CefV8Value> seconds = previous->GetValue(0);
    CefRefPtr<CefV8Value> nanoseconds = previous->GetValue(1);
    // The constant is 64 bits wide, which makes the product so too; in 32 bits it would overflow
    // from 5 seconds on. A missing element counts as 0.
    now -= (seconds ? seconds->GetUIntValue() : 0) * kNanosecondsPerSecond +
           (nanoseconds ? nanoseconds->GetUIntValue() : 0);
  }
  retval = CefV8Value::CreateArray(2);
  retval->SetValue(0, CefV8Value::CreateUInt(static_cast<uint32_t>(now / kNanosecondsPerSecond)));
  retval->SetValue(1, CefV8Value::CreateUInt(static_cast<uint32_t>(now % kNanosecondsPerSecond)));
}

void ProcessUptime(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>& retval,
                   CefString&) {
  uv_loop_t* loop = RuntimeDefaultLoop();
  // Before the runtime starts and after it is torn down there is no loop, and no result is set.
  if (!loop) return;
  // uv_now() returns the time the loop last stored, so without this update the answer could be
  // stale.
  uv_update_time(loop);
  // Both times are in milliseconds: a start at 1000 and a reading of 3500 give 2.5 seconds.
  retval = CefV8Value::CreateDouble((static_cast<double>(uv_now(loop)) - RuntimeStartTime()) / 1000);
}

void ProcessMemoryUsage(CefRefPtr<CefV8Value>, const CefV8ValueList&,
                        CefRefPtr<CefV8Value>& retval, CefString& exception) {
  size_t rss = 0;
  int err = uv_resident_set_memory(&rss);
  if (err != 0) return UVSyscallException(err, "uv_resident_set_memory", exception);
  retval = CefV8Value::CreateObject(nullptr);
  // A double, because a byte count can exceed what a 32-bit integer value holds.
  retval->SetValue("rss", CefV8Value::CreateDouble(static_cast<double>(rss)),
                   V8_PROPERTY_ATTRIBUTE_NONE);
}

void ProcessNotImplemented(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&,
                           CefString& exception) {
  SetStaticException("Not Implemented.", exception);
}
