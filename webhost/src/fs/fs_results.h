// The values a finished file request gives script, shared by the
// synchronous return and the asynchronous "oncomplete" call.
#pragma once

#include "cef/cef_v8.h"
#include "src/fs/fs_req_wrap.h"

#include <uv.h>

class Environment;

// The result of a successful request (req->result >= 0) in shape: null for
// kNone and kNoArguments, or when a stats object cannot be made. Renderer
// thread, inside the page context.
CefRefPtr<CefV8Value> FsResultValue(FsResult shape, uv_fs_t* req, Environment* environment);

// The message of a failed request: "<name>: <text>, <syscall>[ '<path>']
// [ -> '<dest>']"; path and dest are left out when null or empty.
void FsErrorMessage(int err, const char* syscall, const char* path, const char* dest,
                    CefString& message);
