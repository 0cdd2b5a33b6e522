// The asynchronous road of a file request: renderer thread -> loop thread
// (a closure in its queue) -> libuv's thread pool -> loop thread (libuv's
// callback) -> renderer thread (a task calling the request object's
// "oncomplete").
#pragma once

#include "src/fs/fs_call.h"
#include "src/fs/fs_req_wrap.h"

// Renderer thread. Sends req on its way with start; the renderer is held
// open until the completion has been handled. A request refused before it
// starts (FSReqWrap::refusal) goes straight back to the renderer. Without a
// loop thread nothing happens and no completion will come.
void PostFsRequest(CefRefPtr<FSReqWrap> req, FsStart start);
