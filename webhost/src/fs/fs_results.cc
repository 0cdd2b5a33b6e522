#include "src/fs/fs_results.h"

#include "src/errors.h"
#include "src/fs/fs_stats.h"

namespace {

CefRefPtr<CefV8Value> Names(uv_fs_t* req) {
  CefRefPtr<CefV8Value> names = CefV8Value::CreateArray(0);
  uv_dirent_t entry;
  for (int index = 0; uv_fs_scandir_next(req, &entry) != UV_EOF; ++index)
    names->SetValue(index, CefV8Value::CreateString(CefString(entry.name)));
  return names;
}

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
