// The operations on an open descriptor (reads and writes are apart).
#include "src/fs/fs_arguments.h"
#include "src/fs/fs_call.h"
#include "src/fs/fs_operations.h"

namespace {

// The messages shared by the descriptor checks below, which keep a missing argument apart from one
// of the wrong kind.
const char kFdRequired[] = "fd is required";
const char kFdKind[] = "fd must be a file descriptor";

// The count goes first because NeedInt indexes the list directly. No arguments gives "fd is
// required", and a string in first place gives "fd must be a file descriptor".
bool CheckFd(const CefV8ValueList& arguments, CefString& exception) {
  return NeedCount(arguments, 1, kFdRequired, exception) &&
         NeedInt(arguments, 0, kFdKind, exception);
}

// One message covers both missing arguments, so a lone fd is answered with "fd and mode are
// required".
bool CheckFdAndMode(const CefV8ValueList& arguments, CefString& exception) {
  return NeedCount(arguments, 2, "fd and mode are required", exception) &&
         NeedInt(arguments, 0, kFdKind, exception) &&
         NeedInt(arguments, 1, "mode must be an integer", exception);
}

// An operation of one descriptor and nothing else.
template <int (*uv_call)(uv_loop_t*, uv_fs_t*, uv_file, uv_fs_cb)>
void RunOneFd(const char* syscall, FsResult result, const CefV8ValueList& arguments,
              CefRefPtr<CefV8Value>& retval, CefString& exception) {
  // Nothing has been started when the check fails, and the exception is already set, so a plain
  // return is enough.
  if (!CheckFd(arguments, exception)) return;
  FsCall call(syscall, result);
  // The descriptor is read out of the script value now and captured as a plain number, because on
  // the asynchronous road the closure runs on the loop thread, where script values must not be
  // touched.
  call.start = [fd = arguments[0]->GetIntValue()](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    return uv_call(loop, req, fd, done);
  };
  // The request object is looked for right after the descriptor: close(3) runs synchronously and
  // close(3, req) asynchronously.
  RunFsCall(std::move(call), arguments, 1, retval, exception);
}

}  // namespace

void FsClose(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
             CefString& exception) {
  // kNone stands for success without a value, so "oncomplete" receives a lone null.
  RunOneFd<uv_fs_close>("close", FsResult::kNone, arguments, retval, exception);
}

void FsFdatasync(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                 CefRefPtr<CefV8Value>& retval, CefString& exception) {
  RunOneFd<uv_fs_fdatasync>("fdatasync", FsResult::kNone, arguments, retval, exception);
}

void FsFsync(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
             CefString& exception) {
  RunOneFd<uv_fs_fsync>("fsync", FsResult::kNone, arguments, retval, exception);
}

void FsFstat(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
             CefString& exception) {
  // The one descriptor operation here with a value to return: kStats has FsResultValue build it
  // from the finished request.
  RunOneFd<uv_fs_fstat>("fstat", FsResult::kStats, arguments, retval, exception);
}

void FsFtruncate(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                 CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (!NeedCount(arguments, 2, "fd and length are required", exception) ||
      !NeedInt(arguments, 0, kFdKind, exception) ||
      !NeedInt(arguments, 1, "length must be an integer", exception))
    return;
  FsCall call("ftruncate", FsResult::kNone);
  // The length is read as a 32-bit integer and widened to the int64_t that libuv takes.
  call.start = [fd = arguments[0]->GetIntValue(),
                length = static_cast<int64_t>(arguments[1]->GetIntValue())](
                   uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    return uv_fs_ftruncate(loop, req, fd, length, done);
  };
  // Two operands come first, so the request object is expected at index 2.
  RunFsCall(std::move(call), arguments, 2, retval, exception);
}

void FsFchmod(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
              CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (!CheckFdAndMode(arguments, exception)) return;
  FsCall call("fchmod", FsResult::kNone);
  // Both numbers are captured by value, so the closure does not depend on the argument list, which
  // may be gone when it runs.
  call.start = [fd = arguments[0]->GetIntValue(), mode = arguments[1]->GetIntValue()](
                   uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    return uv_fs_fchmod(loop, req, fd, mode, done);
  };
  RunFsCall(std::move(call), arguments, 2, retval, exception);
}

void FsFchown(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
              CefRefPtr<CefV8Value>& retval, CefString& exception) {
  // The three count checks run before any kind check, so a call with a wrong fd and no gid reports
  // "gid required". Each count has its own message naming the first argument that is missing.
  if (!NeedCount(arguments, 1, "fd required", exception) ||
      !NeedCount(arguments, 2, "uid required", exception) ||
      !NeedCount(arguments, 3, "gid required", exception) ||
      !NeedInt(arguments, 0, kFdKind, exception) ||
      !NeedUInt(arguments, 1, "uid must be an unsigned int", exception) ||
      !NeedUInt(arguments, 2, "gid must be an unsigned int", exception))
    return;
  FsCall call("fchown", FsResult::kNone);
  // The ids are checked and read as unsigned, so values above 2147483647 keep their meaning on the
  // way to libuv's id types.
  call.start = [fd = arguments[0]->GetIntValue(),
                uid = static_cast<uv_uid_t>(arguments[1]->GetUIntValue()),
                gid = static_cast<uv_gid_t>(arguments[2]->GetUIntValue())](
                   uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    return uv_fs_fchown(loop, req, fd, uid, gid, done);
  };
  // fd, uid and gid take indexes 0 to 2, which leaves 3 for the request object.
  RunFsCall(std::move(call), arguments, 3, retval, exception);
}

void FsFutimes(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (!NeedCount(arguments, 1, "fd required", exception) ||
      !NeedCount(arguments, 2, "atime required", exception) ||
      !NeedCount(arguments, 3, "mtime required", exception) ||
      !NeedInt(arguments, 0, kFdKind, exception) ||
      !NeedNumber(arguments, 1, "atime must be a number", exception) ||
      !NeedNumber(arguments, 2, "mtime must be a number", exception))
    return;
  // Unlike the kNone operations, kNoArguments makes a successful "oncomplete" run with no
  // arguments at all, not with null. The word "futime" is what error messages show as the syscall.
  FsCall call("futime", FsResult::kNoArguments);
  // The times are libuv's seconds as doubles, so 1.5 means one and a half seconds after the epoch;
  // fractions are passed on unrounded.
  call.start = [fd = arguments[0]->GetIntValue(), atime = arguments[1]->GetDoubleValue(),
                mtime = arguments[2]->GetDoubleValue()](uv_loop_t* loop, uv_fs_t* req,
                                                        uv_fs_cb done) {
    return uv_fs_futime(loop, req, fd, atime, mtime, done);
  };
  RunFsCall(std::move(call), arguments, 3, retval, exception);
}
