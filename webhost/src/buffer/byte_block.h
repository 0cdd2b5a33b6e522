// The native memory behind every buffer a page sees, and the views that keep
// that memory alive while the loop thread reads or writes it.
//
// Reference counts are atomic: ranges travel with file requests to the loop
// thread. The bytes themselves are not locked; one thread uses them at a time.
#pragma once

#include "src/user_data.h"

#include <uv.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteBlock : public RuntimeUserData {
 public:
  static constexpr int32_t kKind = kByteBlockKind;
  // The largest block: every offset and length fits a signed 32-bit number,
  // which is what scripts pass and what searches answer.
  static constexpr size_t kMaxSize = 0x7FFFFFFF;

  // A block of size fresh bytes, zeroed when zeroed is set. Size 0 gives the
  // shared empty block; null when size exceeds kMaxSize or memory is short.
  static CefRefPtr<ByteBlock> Allocate(size_t size, bool zeroed);
  // A block owning data (from malloc, size bytes; freed with the block).
  // data may be null only when size is 0, which gives the shared empty block.
  static CefRefPtr<ByteBlock> Adopt(uint8_t* data, size_t size);
  // A block over bytes [offset, offset + length) of owner, sharing its memory
  // and keeping it alive. The range is clamped to owner.
  static CefRefPtr<ByteBlock> View(CefRefPtr<ByteBlock> owner, size_t offset, size_t length);
  // The one process-wide block with no bytes (never freed).
  static ByteBlock* Empty();

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  // The block whose memory this one lies in; null when it owns its bytes.
  ByteBlock* owner() const { return owner_.get(); }

 private:
  ByteBlock(CefRefPtr<ByteBlock> owner, uint8_t* data, size_t size);
  ~ByteBlock() override;

  CefRefPtr<ByteBlock> owner_;
  uint8_t* data_;
  size_t size_;
  IMPLEMENT_REFCOUNTING(ByteBlock);
};

// One block's bytes (from an offset to its end, or part of that) as a libuv
// buffer, kept alive for an asynchronous file call.
class ByteRange : public virtual CefBase {
 public:
  // length is clamped to what lies in block after offset.
  ByteRange(CefRefPtr<ByteBlock> block, size_t offset, size_t length);

  uv_buf_t* buffer() { return &buffer_; }
  ByteBlock* block() const { return block_.get(); }

 private:
  ~ByteRange() override = default;

  uv_buf_t buffer_;
  CefRefPtr<ByteBlock> block_;
  IMPLEMENT_REFCOUNTING(ByteRange);
};

// Several whole blocks as a libuv buffer list, in the given order, kept
// alive for one vectored file call.
class ByteRangeList : public virtual CefBase {
 public:
  explicit ByteRangeList(std::vector<CefRefPtr<ByteBlock>> blocks);

  uv_buf_t* buffers() { return buffers_.data(); }
  unsigned int count() const { return static_cast<unsigned int>(buffers_.size()); }

 private:
  ~ByteRangeList() override = default;

  std::vector<uv_buf_t> buffers_;
  std::vector<CefRefPtr<ByteBlock>> blocks_;
  IMPLEMENT_REFCOUNTING(ByteRangeList);
};
