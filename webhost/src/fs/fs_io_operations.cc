// Reads into and writes from buffers, and writes of strings. The bytes are
// never copied: a range over the buffer's block goes to libuv, and the
// block itself stays referenced until an asynchronous request is gone, so
// neither garbage collection nor a released page frees memory the thread
// pool is still using.
#include "src/buffer/buffer_object.h"
#include "src/buffer/byte_block.h"
#include "src/buffer/encoding.h"
#include "src/buffer/string_bytes.h"
#include "src/errors.h"
#include "src/fs/fs_arguments.h"
#include "src/fs/fs_call.h"
#include "src/fs/fs_operations.h"

#include <vector>

namespace {

// Shared by the three write functions; FsRead words its own message differently.
const char kWriteFd[] = "first argument must be file descriptor";

// A single-range transfer at position; the range keeps its block alive for
// the closure, data keeps it for the request.
FsCall RangeCall(const char* syscall, bool reading, CefRefPtr<ByteRange> range, int32_t fd,
                 int64_t position) {
  // kInteger reports the transferred byte count, which can be smaller than the range; nothing here
  // repeats a short transfer.
  FsCall call(syscall, FsResult::kInteger);
  call.data = range->block();
  // Capturing range by counted reference keeps the buffer descriptor that libuv receives valid
  // until the call starts, even after the binding function has returned.
  call.start = [reading, range, fd, position](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    return reading ? uv_fs_read(loop, req, fd, range->buffer(), 1, position, done)
                   : uv_fs_write(loop, req, fd, range->buffer(), 1, position, done);
  };
  return call;
}

}  // namespace

void FsRead(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
            CefString& exception) {
  if (!NeedCount(arguments, 2, "fd and buffer are required", exception) ||
      !NeedInt(arguments, 0, "fd must be a file descriptor", exception))
    return;
  // BlockOf answers null for a value that is no buffer, which is the only kind check this argument
  // gets.
  CefRefPtr<ByteBlock> block = BlockOf(arguments[1]);
  if (!block) return SetStaticException("Second argument needs to be a buffer", exception);
  const int32_t fd = arguments[0]->GetIntValue();
  const size_t size = block->size();
  const uint32_t offset = IndexAt(arguments, 2, 0);
  // An offset equal to the size is refused too, so an empty buffer fails here even for a length of
  // 0. It also ensures that the subtraction below cannot wrap.
  if (offset >= size) return SetStaticException("Offset is out of bounds", exception);
  const uint32_t length = IndexAt(arguments, 3, 0);
  // Subtracting avoids an overflowing sum. With size 16 and offset 10, a length of 6 passes and 7
  // is refused. An absent length counts as 0, not as the rest of the buffer.
  if (length > size - offset) return SetStaticException("Length extends beyond buffer", exception);
  CefRefPtr<ByteRange> range = new ByteRange(block, offset, length);
  // The arguments are fd, buffer, offset, length, position and then the request object at index 5.
  // An absent or null position becomes -1, which reads at the file's current position and advances
  // it.
  RunFsCall(RangeCall("read", true, range, fd, PositionAt(arguments, 4)), arguments, 5, retval,
            exception);
}

void FsWriteBuffer(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                   CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (!NeedCount(arguments, 2, "fd and buffer are required", exception) ||
      !NeedInt(arguments, 0, kWriteFd, exception))
    return;
  CefRefPtr<ByteBlock> block = BlockOf(arguments[1]);
  if (!block) return SetStaticException("Second argument needs to be a buffer", exception);
  const int32_t fd = arguments[0]->GetIntValue();
  const size_t size = block->size();
  const uint32_t offset = IndexAt(arguments, 2, 0);
  const uint32_t length = IndexAt(arguments, 3, 0);
  // Looser than FsRead: an offset equal to the size passes, so a write of 0 bytes at the very end,
  // or from an empty buffer, is accepted.
  if (offset > size) return SetStaticException("offset out of bounds", exception);
  if (length > size) return SetStaticException("length out of bounds", exception);
  // The sum is cut to 32 bits, so a wrapped result is smaller than offset: 4294967295 + 2 gives 1.
  // This has to precede the next check, which would take such a sum for a small one.
  if (static_cast<uint32_t>(offset + length) < offset)
    return SetStaticException("off + len overflow", exception);
  // Catches pairs that pass one by one: with size 16, offset 10 and length 8 are each in range,
  // but 18 is past the end.
  if (offset + length > size) return SetStaticException("off + len > buffer.length", exception);
  CefRefPtr<ByteRange> range = new ByteRange(block, offset, length);
  RunFsCall(RangeCall("write", false, range, fd, PositionAt(arguments, 4)), arguments, 5, retval,
            exception);
}

void FsWriteBuffers(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                    CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (!NeedCount(arguments, 2, "fd and buffers are required", exception) ||
      !NeedInt(arguments, 0, kWriteFd, exception))
    return;
  if (!arguments[1]->IsArray())
    return SetStaticException("second argument must be an array of buffers", exception);
  const int32_t fd = arguments[0]->GetIntValue();
  const int64_t position = PositionAt(arguments, 2);
  const int count = arguments[1]->GetArrayLength();
  std::vector<CefRefPtr<ByteBlock>> blocks;
  blocks.reserve(count);
  // Every element is checked before the call is described, so one wrong element means that nothing
  // is written, not even the buffers before it.
  for (int index = 0; index < count; ++index) {
    CefRefPtr<ByteBlock> block = BlockOf(arguments[1]->GetValue(index));
    if (!block) return SetStaticException("array elements all need to be buffers", exception);
    blocks.push_back(block);
  }
  CefRefPtr<ByteRangeList> list = new ByteRangeList(std::move(blocks));
  FsCall call("write", FsResult::kInteger);
  // The list is held as the request's data because it owns both the blocks and the array of ranges
  // given to libuv.
  call.data = list;
  call.start = [list, fd, position](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) {
    // All ranges go out in a single call in array order, so position applies to the first and the
    // others follow it in the file.
    return uv_fs_write(loop, req, fd, list->buffers(), list->count(), position, done);
  };
  // There is no offset or length here, so position sits at index 2 and the request object at index
  // 3.
  RunFsCall(std::move(call), arguments, 3, retval, exception);
}

void FsWriteString(CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                   CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (!NeedCount(arguments, 2, "fd and string are required", exception) ||
      !NeedInt(arguments, 0, kWriteFd, exception))
    return;
  const int32_t fd = arguments[0]->GetIntValue();
  // Position comes before the encoding name here: fd, string, position, encoding, request object.
  const int64_t position = PositionAt(arguments, 2);
  const CefString name = arguments.size() > 3 ? arguments[3]->GetStringValue() : CefString();
  const Encoding encoding = ParseEncoding(name.c_str(), name.length());
  // The text is encoded in full on the renderer thread, so the loop thread deals with bytes only.
  // The length written is that of the encoded block, not the number of characters: "é" is one
  // character but two bytes in UTF-8.
  CefRefPtr<ByteBlock> block = StringBytes(arguments[1]->GetStringValue()).Encode(encoding);
  CefRefPtr<ByteRange> range = new ByteRange(block, 0, block->size());
  // From here a string write takes the same road as FsWriteBuffer, and its result likewise counts
  // bytes.
  RunFsCall(RangeCall("write", false, range, fd, position), arguments, 4, retval, exception);
}
