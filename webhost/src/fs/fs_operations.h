// The 27 file operations of the fs binding, each one script-callable body
// (see binding_method.h) that checks its arguments and runs on the
// synchronous or the asynchronous road.
#pragma once

#include "cef/cef_v8.h"

// (script name, body) in the order the binding object holds them.
#define HLV_FS_OPERATIONS(V)                                                               \
  V(access, FsAccess) V(close, FsClose) V(open, FsOpen) V(read, FsRead)                   \
  V(fdatasync, FsFdatasync) V(fsync, FsFsync) V(ftruncate, FsFtruncate) V(rename, FsRename) \
  V(rmdir, FsRmdir) V(mkdir, FsMkdir) V(readdir, FsReaddir) V(stat, FsStat)               \
  V(lstat, FsLstat) V(fstat, FsFstat) V(link, FsLink) V(symlink, FsSymlink)               \
  V(readlink, FsReadlink) V(unlink, FsUnlink) V(chmod, FsChmod) V(fchmod, FsFchmod)       \
  V(chown, FsChown) V(fchown, FsFchown) V(utimes, FsUtimes) V(futimes, FsFutimes)         \
  V(writeBuffer, FsWriteBuffer) V(writeBuffers, FsWriteBuffers) V(writeString, FsWriteString)

#define HLV_DECLARE_FS_OPERATION(name, body)                                        \
  void body(CefRefPtr<CefV8Value> receiver, const CefV8ValueList& arguments, \
            CefRefPtr<CefV8Value>& retval, CefString& exception);
HLV_FS_OPERATIONS(HLV_DECLARE_FS_OPERATION)
#undef HLV_DECLARE_FS_OPERATION
