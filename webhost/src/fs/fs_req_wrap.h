// One asynchronous file request of a page: the libuv request it runs as,
// what its completion needs (the page context, the script request object,
// the operation word and destination for error messages, the result shape)
// and the memory the operation reads or writes, kept alive until the
// request goes.
//
// The reference count is atomic: the renderer thread, the loop thread's
// closures and libuv's in-flight reference all hold one. Script values and
// the context are touched on the renderer thread only (released elsewhere,
// the engine layer deletes their handles on the renderer thread).
#pragma once

#include "cef/cef_v8.h"

#include <uv.h>

#include <cstddef>
#include <cstdint>
#include <string>

// What "oncomplete" receives on success, after the leading null.
enum class FsResult : int32_t {
  kNone,         // (null)
  kInteger,      // (null, descriptor or byte count)
  kNames,        // (null, [names]) from scandir
  kStats,        // (null, stats object)
  kLinkText,     // (null, link text)
  kNoArguments,  // () — utimes and futimes
};

class FSReqWrap : public virtual CefBase {
 public:
  // Renderer thread, inside the page context (which becomes the request's).
  // dest is the second path of rename, link and symlink, else empty.
  FSReqWrap(uv_loop_t* loop, const char* syscall, std::string dest, FsResult result,
            CefRefPtr<CefV8Value> object);

  uv_loop_t* loop() const { return loop_; }
  // Owned by the request; libuv's while the operation is in flight.
  uv_fs_t* req() { return &req_; }
  const char* syscall() const { return syscall_; }
  const std::string& dest() const { return dest_; }
  FsResult result() const { return result_; }
  CefRefPtr<CefV8Context> context() const { return context_; }
  CefRefPtr<CefV8Value> object() const { return object_; }

  // Memory the operation uses, held until the request is destroyed.
  void set_data(CefRefPtr<CefBase> data) { data_ = data; }

  // A failure found before anything was started (a path the operation
  // must refuse): the completion reports text instead of a libuv error.
  void set_refusal(const char* text) { refusal_ = text; }
  const char* refusal() const { return refusal_; }

  // Requests alive in the process (made and not yet destroyed).
  static size_t LiveCount();

 private:
  ~FSReqWrap() override;

  uv_loop_t* loop_;
  uv_fs_t req_;
  const char* syscall_;
  std::string dest_;
  FsResult result_;
  const char* refusal_ = nullptr;
  CefRefPtr<CefV8Context> context_;
  CefRefPtr<CefV8Value> object_;
  CefRefPtr<CefBase> data_;
  IMPLEMENT_REFCOUNTING(FSReqWrap);
};

// The script class of request objects: a function named "Constructor" whose
// `new` gives a plain object (the library sets "oncomplete" on it). Needs a
// current context.
CefRefPtr<CefV8Value> CreateFSReqWrapClass();
