/*
 * Allocates, shares and frees the bytes behind buffers. A block without an owner frees its memory;
 * a view holds a reference to its owner instead. The range classes pair raw libuv buffers with
 * references to the blocks they point into.
 */
#include "src/buffer/byte_block.h"

#include <algorithm>
#include <cstdlib>

ByteBlock::ByteBlock(CefRefPtr<ByteBlock> owner, uint8_t* data, size_t size)
    : RuntimeUserData(kKind), owner_(std::move(owner)), data_(data), size_(size) {}

ByteBlock::~ByteBlock() {
  // malloc, calloc and adopted memory all end here; a view's pointer may lie inside its owner's
  // memory and must not be freed.
  if (!owner_) std::free(data_);
}

CefRefPtr<ByteBlock> ByteBlock::Allocate(size_t size, bool zeroed) {
  if (size == 0) return Empty();
  if (size > kMaxSize) return nullptr;
  void* data = zeroed ? std::calloc(size, 1) : std::malloc(size);
  if (!data) return nullptr;
  return new ByteBlock(nullptr, static_cast<uint8_t*>(data), size);
}

CefRefPtr<ByteBlock> ByteBlock::Adopt(uint8_t* data, size_t size) {
  if (size == 0 || !data) {
    // Ownership was already handed over, so memory that came with size 0 is released here; free
    // accepts null.
    std::free(data);
    return Empty();
  }
  return new ByteBlock(nullptr, data, size);
}

CefRefPtr<ByteBlock> ByteBlock::View(CefRefPtr<ByteBlock> owner, size_t offset, size_t length) {
  // Clamping offset first keeps the subtraction from wrapping: offset 12 in a 10-byte owner
  // becomes 10, leaving length 0.
  offset = std::min(offset, owner->size());
  length = std::min(length, owner->size() - offset);
  uint8_t* data = owner->data() ? owner->data() + offset : nullptr;
  return new ByteBlock(owner, data, length);
}

ByteBlock* ByteBlock::Empty() {
  // Held for the life of the process: scripts may keep it until the end.
  static ByteBlock* empty = [] {
    auto* block = new ByteBlock(nullptr, nullptr, 0);
    // This extra reference is never released, so the count cannot reach zero when the last user
    // lets go.
    block->AddRef();
    return block;
  }();
  return empty;
}

// buffer_ holds only a raw pointer; block_ keeps the memory behind it alive.
ByteRange::ByteRange(CefRefPtr<ByteBlock> block, size_t offset, size_t length) : block_(block) {
  offset = std::min(offset, block->size());
  length = std::min(length, block->size() - offset);
  buffer_ = uv_buf_init(reinterpret_cast<char*>(block->data() ? block->data() + offset : nullptr),
                        static_cast<unsigned int>(length));
}

ByteRangeList::ByteRangeList(std::vector<CefRefPtr<ByteBlock>> blocks) : blocks_(std::move(blocks)) {
  buffers_.reserve(blocks_.size());
  // Goes over blocks_, since the parameter has been moved from.
  for (const CefRefPtr<ByteBlock>& block : blocks_)
    buffers_.push_back(uv_buf_init(reinterpret_cast<char*>(block->data()),
                                   static_cast<unsigned int>(block->size())));
}
