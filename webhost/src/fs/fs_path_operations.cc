// The operations that take paths.
#include "src/fs/fs_arguments.h"
#include "src/fs/fs_call.h"
#include "src/fs/fs_operations.h"

#include "src/errors.h"

namespace {

// Shared so that a missing path and a path of the wrong type read the same in the operations that
// use them.
const char kPathRequired[] = "path required";
const char kPathString[] = "path must be a string";

// A call on the path of arguments[0]; the caller adds start.
FsCall PathCall(const char* syscall, FsResult result, const CefV8ValueList& arguments) {
  // result fixes the shape of what script gets on success, while syscall is the word an error
  // message carries. start is still unset here, so the caller must fill it before handing the call
  // to RunFsCall.
  FsCall call(syscall, result);
  // Reads slot 0 directly, so a Check function or the operation's own argument checks must have
  // passed first. A path that cannot be used is reported through refused and not as an exception
  // here.
  call.path = PathAt(arguments, 0, &call.refused);
  return call;
}

// A call on two paths (old and new, target and link); dest is the second.
FsCall TwoPathCall(const char* syscall, const CefV8ValueList& arguments) {
  // The shape is fixed to kNone because rename, link and symlink, the three users of this helper,
  // have nothing to give back but success or failure.
  FsCall call = PathCall(syscall, FsResult::kNone, arguments);
  // Both paths report into the same refused field, so a bad second path can stop the call just as
  // a bad first one can.
  call.dest = PathAt(arguments, 1, &call.refused);
  call.has_dest = true;
  return call;
}

// Must pass before TwoPathCall, which reads slots 0 and 1. The chain stops at the first check that
// fails, so no type is looked at until both arguments are known to be there.
bool CheckTwoPaths(const CefV8ValueList& arguments, CefString& exception) {
  return NeedCount(arguments, 1, "dst path required", exception) &&
         NeedCount(arguments, 2, "src path required", exception) &&
         NeedString(arguments, 0, "dst path must be a string", exception) &&
         NeedString(arguments, 1, "src path must be a string", exception);
}

// Used by access, mkdir and chmod, whose script arguments have the same layout. One count check
// covers both arguments: with a path alone the call stops at "path and mode are required" before
// any type is tested.
bool CheckPathAndMode(const CefV8ValueList& arguments, CefString& exception) {
  return NeedCount(arguments, 2, "path and mode are required", exception) &&
         NeedString(arguments, 0, kPathString, exception) &&
         NeedInt(arguments, 1, "mode must be an integer", exception);
}

// The guard for operations whose only own argument is the path. A request object may follow in
// slot 1 and is not examined here.
bool CheckPath(const CefV8ValueList& arguments, CefString& exception) {
  return NeedCount(arguments, 1, kPathRequired, exception) &&
         NeedString(arguments, 0, kPathString, exception);
}

// An operation of one path and nothing else.
template <int (*uv_call)(uv_loop_t*, uv_fs_t*, const char*, uv_fs_cb)>
void RunOnePath(const char* syscall, FsResult result, const CefV8ValueList& arguments,
                CefRefPtr<CefV8Value>& retval, CefString& exception) {
  // A failed check returns before anything is built or started; the exception is the only outcome.
  if (!CheckPath(arguments, exception)) return;
  FsCall call = PathCall(syscall, result, arguments);
  // The closure holds its own copy of the path, since call is moved away below and keeps its own
  // path as well. uv_call is a template argument, so it needs no capture.
  call.start = [path = call.path](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    return uv_call(loop, req, path.c_str(), done);
  };
  // The 1 is the slot after the operation's own arguments, where script puts the request object
  // for an asynchronous run, as in fs.stat(path, req). It has to grow with the argument list:
  // access passes 2, open passes 3.
  RunFsCall(std::move(call), arguments, 1, retval, exception);
}

}  // namespace

// Success carries no value: script learns that the access is allowed from the absence of an error.
void FsAccess(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
              CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (!CheckPathAndMode(arguments, exception)) return;
  FsCall call = PathCall("access", FsResult::kNone, arguments);
  // mode is read out of the script value now, as a plain int. Script values may be touched on the
  // renderer thread only, so the closure must not hold arguments itself.
  call.start = [path = call.path, mode = arguments[1]->GetIntValue()](
                   uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    return uv_fs_access(loop, req, path.c_str(), mode, done);
  };
  RunFsCall(std::move(call), arguments, 2, retval, exception);
}

void FsOpen(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
            CefString& exception) {
  // The counts are tested one at a time so that the message names the first missing argument:
  // open('/a') passes the first test and stops at "flags required". The type checks come after all
  // the counts because they look into slots that must exist.
  if (!NeedCount(arguments, 1, kPathRequired, exception) ||
      !NeedCount(arguments, 2, "flags required", exception) ||
      !NeedCount(arguments, 3, "mode required", exception) ||
      !NeedString(arguments, 0, kPathString, exception) ||
      !NeedInt(arguments, 1, "flags must be an int", exception) ||
      !NeedInt(arguments, 2, "mode must be an int", exception))
    return;
  // kInteger hands script the new descriptor. From then on script owns it, and nothing here closes
  // it.
  FsCall call = PathCall("open", FsResult::kInteger, arguments);
  call.start = [path = call.path, flags = arguments[1]->GetIntValue(),
                mode = arguments[2]->GetIntValue()](uv_loop_t* loop, uv_fs_t* req,
                                                    uv_fs_cb done) {
    return uv_fs_open(loop, req, path.c_str(), flags, mode, done);
  };
  RunFsCall(std::move(call), arguments, 3, retval, exception);
}

void FsRename(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
              CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (!CheckTwoPaths(arguments, exception)) return;
  FsCall call = TwoPathCall("rename", arguments);
  // The path in slot 0 is the existing name and the one in slot 1 the new name. Swapping the
  // captures would rename in the wrong direction.
  call.start = [from = call.path, to = call.dest](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    return uv_fs_rename(loop, req, from.c_str(), to.c_str(), done);
  };
  RunFsCall(std::move(call), arguments, 2, retval, exception);
}

void FsRmdir(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
             CefString& exception) {
  // libuv's rmdir removes empty directories only, so a folder with entries comes back as an error
  // and not as a recursive delete.
  RunOnePath<uv_fs_rmdir>("rmdir", FsResult::kNone, arguments, retval, exception);
}

void FsMkdir(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
             CefString& exception) {
  // mode has no default here; script must pass it even where the platform makes little use of it.
  // On POSIX systems the process umask still takes bits away from it.
  if (!CheckPathAndMode(arguments, exception)) return;
  FsCall call = PathCall("mkdir", FsResult::kNone, arguments);
  call.start = [path = call.path, mode = arguments[1]->GetIntValue()](
                   uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    return uv_fs_mkdir(loop, req, path.c_str(), mode, done);
  };
  RunFsCall(std::move(call), arguments, 2, retval, exception);
}

void FsReaddir(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (!CheckPath(arguments, exception)) return;
  // Errors carry the word "scandir", after the libuv call that does the work, although script
  // calls the operation readdir. Script that inspects the message sees that word.
  FsCall call = PathCall("scandir", FsResult::kNames, arguments);
  call.start = [path = call.path](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    // uv_fs_scandir takes a flags argument, passed as 0, so its signature does not fit RunOnePath
    // and the body is written out here.
    return uv_fs_scandir(loop, req, path.c_str(), 0, done);
  };
  RunFsCall(std::move(call), arguments, 1, retval, exception);
}

void FsStat(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
            CefString& exception) {
  // Follows symbolic links, so the stats are those of the target; a dangling link is an error.
  RunOnePath<uv_fs_stat>("stat", FsResult::kStats, arguments, retval, exception);
}

void FsLstat(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
             CefString& exception) {
  // Differs from FsStat only for a symbolic link, where it describes the link itself.
  RunOnePath<uv_fs_lstat>("lstat", FsResult::kStats, arguments, retval, exception);
}

void FsLink(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
            CefString& exception) {
  if (!CheckTwoPaths(arguments, exception)) return;
  FsCall call = TwoPathCall("link", arguments);
  // Slot 0 is the file that exists and slot 1 the additional name for it.
  call.start = [from = call.path, to = call.dest](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    return uv_fs_link(loop, req, from.c_str(), to.c_str(), done);
  };
  RunFsCall(std::move(call), arguments, 2, retval, exception);
}

void FsSymlink(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (!CheckTwoPaths(arguments, exception)) return;
  // Stays 0 for "file", for a missing type and for a third argument that is not a string. libuv
  // gives the two other flags a meaning on Windows only.
  int flags = 0;
  // The size test has to come first, because the type is optional and slot 2 may not exist.
  if (arguments.size() > 2 && arguments[2]->IsString()) {
    const CefString type = arguments[2]->GetStringValue();
    if (type == CefString("dir"))
      flags = UV_FS_SYMLINK_DIR;
    else if (type == CefString("junction"))
      flags = UV_FS_SYMLINK_JUNCTION;
    else if (type != CefString("file"))
      return SetStaticException("Unknown symlink type", exception);
  }
  // Built only after the type is accepted, so an unknown type ends in an exception with nothing
  // started.
  FsCall call = TwoPathCall("symlink", arguments);
  // The target is the text the link will hold and path is where the link is created. The target
  // need not exist.
  call.start = [target = call.path, path = call.dest, flags](uv_loop_t* loop, uv_fs_t* req,
                                                             uv_fs_cb done) {
    return uv_fs_symlink(loop, req, target.c_str(), path.c_str(), flags, done);
  };
  // The request slot is 3 even when the type is left out, so an asynchronous caller must still
  // fill slot 2, for example with undefined.
  RunFsCall(std::move(call), arguments, 3, retval, exception);
}

void FsReadlink(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                CefRefPtr<CefV8Value>& retval, CefString& exception) {
  // kLinkText gives the text stored in the link, which may be a relative path; it is not resolved
  // here.
  RunOnePath<uv_fs_readlink>("readlink", FsResult::kLinkText, arguments, retval, exception);
}

void FsUnlink(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
              CefRefPtr<CefV8Value>& retval, CefString& exception) {
  RunOnePath<uv_fs_unlink>("unlink", FsResult::kNone, arguments, retval, exception);
}

void FsChmod(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
             CefString& exception) {
  if (!CheckPathAndMode(arguments, exception)) return;
  FsCall call = PathCall("chmod", FsResult::kNone, arguments);
  // Only the path and the integer go into the closure, which may run after this function has
  // returned.
  call.start = [path = call.path, mode = arguments[1]->GetIntValue()](
                   uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    return uv_fs_chmod(loop, req, path.c_str(), mode, done);
  };
  RunFsCall(std::move(call), arguments, 2, retval, exception);
}

void FsChown(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
             CefString& exception) {
  // uid and gid use the unsigned check, unlike the signed one for mode, to match the GetUIntValue
  // reads below.
  if (!NeedCount(arguments, 1, kPathRequired, exception) ||
      !NeedCount(arguments, 2, "uid required", exception) ||
      !NeedCount(arguments, 3, "gid required", exception) ||
      !NeedString(arguments, 0, kPathString, exception) ||
      !NeedUInt(arguments, 1, "uid must be an unsigned int", exception) ||
      !NeedUInt(arguments, 2, "gid must be an unsigned int", exception))
    return;
  FsCall call = PathCall("chown", FsResult::kNone, arguments);
  call.start = [path = call.path, uid = static_cast<uv_uid_t>(arguments[1]->GetUIntValue()),
                gid = static_cast<uv_gid_t>(arguments[2]->GetUIntValue())](
                   uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    return uv_fs_chown(loop, req, path.c_str(), uid, gid, done);
  };
  RunFsCall(std::move(call), arguments, 3, retval, exception);
}

void FsUtimes(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
              CefRefPtr<CefV8Value>& retval, CefString& exception) {
  // The times may have fractions, hence NeedNumber and not NeedInt.
  if (!NeedCount(arguments, 1, kPathRequired, exception) ||
      !NeedCount(arguments, 2, "atime required", exception) ||
      !NeedCount(arguments, 3, "mtime required", exception) ||
      !NeedString(arguments, 0, kPathString, exception) ||
      !NeedNumber(arguments, 1, "atime must be a number", exception) ||
      !NeedNumber(arguments, 2, "mtime must be a number", exception))
    return;
  // kNoArguments makes "oncomplete" run with no arguments at all on success, where kNone would
  // pass a leading null. The syscall word is "utime", not the script name utimes.
  FsCall call = PathCall("utime", FsResult::kNoArguments, arguments);
  // libuv takes both times in seconds, so 1.5 means one and a half seconds after the epoch; the
  // values go through unscaled.
  call.start = [path = call.path, atime = arguments[1]->GetDoubleValue(),
                mtime = arguments[2]->GetDoubleValue()](uv_loop_t* loop, uv_fs_t* req,
                                                        uv_fs_cb done) {
    return uv_fs_utime(loop, req, path.c_str(), atime, mtime, done);
  };
  RunFsCall(std::move(call), arguments, 3, retval, exception);
}
