/*
 * Reads and probes module files synchronously on the default loop; the null callback makes each
 * libuv call finish before it returns. Failures never raise an exception: a read leaves the return
 * value unset, and a stat answers with a negative number.
 */
#include "src/fs/module_reading.h"

#include "src/binding_method.h"
#include "src/runtime.h"

#include <uv.h>

#include <cstring>
#include <string>

namespace {

constexpr size_t kReadStep = 32768;

bool HasPathArgument(const CefV8ValueList& arguments) {
  return !arguments.empty() && arguments[0]->IsString();
}

void CloseSync(uv_file fd) {
  uv_fs_t req;
  uv_fs_close(RuntimeDefaultLoop(), &req, fd, nullptr);
  uv_fs_req_cleanup(&req);
}

// The whole file in steps; false on a read error.
bool ReadAll(uv_file fd, std::string* bytes) {
  int64_t offset = 0;
  for (;;) {
    const size_t start = bytes->size();
    // Grows first, then takes the address, since resizing may move the bytes. The resize after the
    // read trims the unused tail.
    bytes->resize(start + kReadStep);
    uv_buf_t buffer = uv_buf_init(&(*bytes)[start], kReadStep);
    uv_fs_t req;
    const int n = uv_fs_read(RuntimeDefaultLoop(), &req, fd, &buffer, 1, offset, nullptr);
    uv_fs_req_cleanup(&req);
    if (n < 0) return false;
    bytes->resize(start + n);
    // Only a read of zero bytes ends the file; a short one does not. A file of 32,769 bytes takes
    // three reads: 32,768, 1 and 0.
    if (n == 0) return true;
    offset += n;
  }
}

}  // namespace

void InternalModuleReadFile(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                            CefRefPtr<CefV8Value>& retval, CefString&) {
  std::string path;
  // A path holding U+0000 names no file.
  if (!HasPathArgument(arguments) || !PathArgument(arguments[0], &path)) return;
  uv_fs_t open_req;
  const int fd = uv_fs_open(RuntimeDefaultLoop(), &open_req, path.c_str(), O_RDONLY, 0, nullptr);
  uv_fs_req_cleanup(&open_req);
  if (fd < 0) return;
  std::string bytes;
  const bool read = ReadAll(fd, &bytes);
  // Closes before the result is tested, so a failed read leaves no descriptor open.
  CloseSync(fd);
  if (!read) return;
  // A file of just the mark gives start 3 and end 3, hence an empty string and not undefined.
  const size_t start = bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
  const size_t zero = bytes.find('\0', start);
  const size_t end = zero == std::string::npos ? bytes.size() : zero;
  std::u16string text;
  cef_string_utf8_to_utf16(bytes.data() + start, end - start, &text);
  retval = CefV8Value::CreateString(CefString(std::move(text)));
}

void InternalModuleStat(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                        CefRefPtr<CefV8Value>& retval, CefString&) {
  if (!HasPathArgument(arguments)) return;
  std::string path;
  if (!PathArgument(arguments[0], &path)) {
    retval = CefV8Value::CreateInt(UV_ENOENT);
    return;
  }
  uv_fs_t req;
  const int err = uv_fs_stat(RuntimeDefaultLoop(), &req, path.c_str(), nullptr);
  // The stat follows links, so a link to a folder answers 1.
  const int answer = err < 0 ? err : (req.statbuf.st_mode & S_IFMT) == S_IFDIR ? 1 : 0;
  uv_fs_req_cleanup(&req);
  retval = CefV8Value::CreateInt(answer);
}
