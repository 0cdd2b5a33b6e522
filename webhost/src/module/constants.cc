// The "constants" binding: the host's error numbers, signal numbers, file
// flags and modes, and libuv's UDP flag, as read-only numbers.
#include "src/binding_method.h"
#include "src/module_registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uv.h>

#include <cerrno>
#include <csignal>

namespace {

// Enumeration order is definition order: errors, signals, file constants,
// loop constants. The host has no Windows Sockets codes and no SIGBREAK.
#define HLV_ERRNO_CONSTANTS(V)                                                                  \
  V(E2BIG) V(EACCES) V(EAGAIN) V(EBADF) V(EBUSY) V(ECHILD) V(EDEADLK) V(EDOM) V(EEXIST)       \
  V(EFAULT) V(EFBIG) V(EILSEQ) V(EINTR) V(EINVAL) V(EIO) V(EISDIR) V(EMFILE) V(EMLINK)         \
  V(ENAMETOOLONG) V(ENFILE) V(ENODEV) V(ENOENT) V(ENOEXEC) V(ENOLCK) V(ENOMEM) V(ENOSPC)       \
  V(ENOSYS) V(ENOTDIR) V(ENOTEMPTY) V(ENOTTY) V(ENXIO) V(EPERM) V(EPIPE) V(ERANGE) V(EROFS)    \
  V(ESPIPE) V(ESRCH) V(EXDEV)
#define HLV_SIGNAL_CONSTANTS(V) \
  V(SIGHUP) V(SIGINT) V(SIGILL) V(SIGABRT) V(SIGFPE) V(SIGKILL) V(SIGSEGV) V(SIGTERM) V(SIGWINCH)
#define HLV_FILE_CONSTANTS(V)                                                                   \
  V(O_RDONLY) V(O_WRONLY) V(O_RDWR) V(S_IFMT) V(S_IFREG) V(S_IFDIR) V(S_IFCHR) V(S_IFLNK)       \
  V(O_CREAT) V(O_EXCL) V(O_TRUNC) V(O_APPEND) V(F_OK) V(R_OK) V(W_OK) V(X_OK)
#define HLV_LOOP_CONSTANTS(V) V(UV_UDP_REUSEADDR)

void InitializeConstantsBinding(CefRefPtr<CefV8Value>& exports, Environment*,
                                CefRefPtr<CefV8Context>, void*) {
  exports = CefV8Value::CreateObject(nullptr);
#define HLV_SET_CONSTANT(name) \
  SetConstant(exports, #name, CefV8Value::CreateDouble(static_cast<double>(name)));
  HLV_ERRNO_CONSTANTS(HLV_SET_CONSTANT)
  HLV_SIGNAL_CONSTANTS(HLV_SET_CONSTANT)
  HLV_FILE_CONSTANTS(HLV_SET_CONSTANT)
  HLV_LOOP_CONSTANTS(HLV_SET_CONSTANT)
#undef HLV_SET_CONSTANT
}

}  // namespace

HLV_MODULE_CONTEXT_AWARE_BUILTIN(constants, InitializeConstantsBinding)
