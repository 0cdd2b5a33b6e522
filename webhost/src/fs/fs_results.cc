/*
 * Turns a finished libuv file request into the value or the error text that script receives. The
 * result shape picks which field of the request is read: result, the directory entries, statbuf or
 * ptr. Entries and link text belong to the request, so the conversion must run before
 * uv_fs_req_cleanup.
 */
#include "src/fs/fs_results.h"

#include "cef/impl/v8_impl.h"
#include "src/errors.h"
#include "src/fs/fs_stats.h"

#include <v8.h>

#include <vector>

namespace {

// The names made as V8 strings and handed over as one array: through the
// engine layer each name would be converted and wrapped twice on its way.
CefRefPtr<CefV8Value> Names(uv_fs_t* req) {
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  v8::HandleScope scope(isolate);
  std::vector<v8::Local<v8::Value>> names;
  uv_dirent_t entry;
  // Each step advances the request itself, so the names can be read only once. An empty folder
  // gives an empty array, not null.
  while (uv_fs_scandir_next(req, &entry) != UV_EOF) {
    v8::Local<v8::String> name;
    if (!v8::String::NewFromUtf8(isolate, entry.name).ToLocal(&name)) return nullptr;
    names.push_back(name);
  }
  return cef_impl::WrapValue(isolate, isolate->GetCurrentContext(),
                             v8::Array::New(isolate, names.data(), names.size()));
}

// An operation with one path has an empty dest; as null it stays out of the message.
const char* Present(const char* text) { return text && *text ? text : nullptr; }

}  // namespace

CefRefPtr<CefV8Value> FsResultValue(FsResult shape, uv_fs_t* req, Environment* environment) {
  switch (shape) {
    case FsResult::kNone:
    case FsResult::kNoArguments:
      return nullptr;
    case FsResult::kInteger:
      return CefV8Value::CreateInt(static_cast<int32_t>(req->result));
    case FsResult::kNames:
      return Names(req);
    case FsResult::kStats:
      return NewStatsObject(environment, req->statbuf);
    case FsResult::kLinkText:
      return CefV8Value::CreateString(req->ptr ? static_cast<const char*>(req->ptr) : "");
  }
  return nullptr;
}

void FsErrorMessage(int err, const char* syscall, const char* path, const char* dest,
                    CefString& message) {
  UVException(err, syscall, nullptr, Present(path), Present(dest), message);
}
