/*
 * Turns errno and libuv error codes into the message strings that native functions throw in
 * script. The libuv formatters build on UVErrorName and UVErrorText, and UVSyscallException is
 * UVException without paths. The errno side uses its own name table and the C library's text.
 */
#include "src/errors.h"

#include <uv.h>

#include <cerrno>
#include <cstring>

namespace {

struct ErrnoEntry {
  int number;
  const char* name;
};

// The C run-time errors the runtime names, with the host's numbers.
constexpr ErrnoEntry kErrnoNames[] = {
    {EPERM, "EPERM"},   {ENOENT, "ENOENT"},   {ESRCH, "ESRCH"},     {EINTR, "EINTR"},
    {EIO, "EIO"},       {ENXIO, "ENXIO"},     {ENOEXEC, "ENOEXEC"}, {EBADF, "EBADF"},
    {ECHILD, "ECHILD"}, {EAGAIN, "EAGAIN"},   {ENOMEM, "ENOMEM"},   {EACCES, "EACCES"},
    {EFAULT, "EFAULT"}, {EBUSY, "EBUSY"},     {EEXIST, "EEXIST"},   {EXDEV, "EXDEV"},
    {ENODEV, "ENODEV"}, {ENOTDIR, "ENOTDIR"}, {EISDIR, "EISDIR"},   {EINVAL, "EINVAL"},
    {ENFILE, "ENFILE"}, {EMFILE, "EMFILE"},   {ENOTTY, "ENOTTY"},   {EFBIG, "EFBIG"},
    {ENOSPC, "ENOSPC"}, {ESPIPE, "ESPIPE"},   {EROFS, "EROFS"},     {EMLINK, "EMLINK"},
    {EPIPE, "EPIPE"},   {EDOM, "EDOM"},       {ERANGE, "ERANGE"},   {EDEADLK, "EDEADLK"},
    {ENAMETOOLONG, "ENAMETOOLONG"},           {ENOLCK, "ENOLCK"},   {ENOSYS, "ENOSYS"},
    {ENOTEMPTY, "ENOTEMPTY"},                 {EILSEQ, "EILSEQ"},
};

}  // namespace

const char* ErrnoName(int errnum) {
  // The table is in no numeric order, so it is scanned from the start and the first match wins.
  for (const ErrnoEntry& entry : kErrnoNames)
    if (entry.number == errnum) return entry.name;
  return "";
}

void ErrnoException(int errnum, const char*, const char*, CefString& exception) {
  char buffer[256] = "";
  // The GNU form: answers the text, in buffer or static.
  const char* text = strerror_r(errnum, buffer, sizeof(buffer));
  // ENOENT gives "ENOENT, No such file or directory" in the C locale; a number outside the table
  // puts nothing before the comma.
  exception = std::string(ErrnoName(errnum)) + ", " + text;
}

std::string UVErrorName(int err) {
  char buffer[64];
  // The _r form writes into the local buffer, and the conversion to std::string copies the text
  // before that buffer goes out of scope.
  return uv_err_name_r(err, buffer, sizeof(buffer));
}

std::string UVErrorText(int err) {
  char buffer[256];
  return uv_strerror_r(err, buffer, sizeof(buffer));
}

void UVException(int err, const char* syscall, const char*, const char* path, const char* dest,
                 CefString& exception) {
  // UV_ENOENT with syscall "rename", path "/a" and dest "/b" gives "ENOENT: no such file or
  // directory, rename '/a' -> '/b'". A null path or dest drops just its own part.
  std::string message = UVErrorName(err) + ": " + UVErrorText(err) + ", " + syscall;
  if (path) message += std::string(" '") + path + "'";
  if (dest) message += std::string(" -> '") + dest + "'";
  exception = message;
}

void UVSyscallException(int err, const char* syscall, CefString& exception) {
  UVException(err, syscall, nullptr, nullptr, nullptr, exception);
}

void SetStaticException(const char* text, CefString& exception) { exception = text; }
