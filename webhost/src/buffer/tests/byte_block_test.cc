// Blocks, their views and the ranges that keep them alive for file calls.
#include "src/buffer/byte_block.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Carries a kind other than ByteBlock's, so the cast test has a real object that must be refused,
// not just a null pointer.
class OtherUserData : public RuntimeUserData {
 public:
  OtherUserData() : RuntimeUserData(kFSEventKind) {}
  IMPLEMENT_REFCOUNTING(OtherUserData);
};

// Byte i holds the low eight bits of i, so a value read through a view or range tells which offset
// of the block it came from.
CefRefPtr<ByteBlock> Filled(size_t size) {
  CefRefPtr<ByteBlock> block = ByteBlock::Allocate(size, false);
  for (size_t i = 0; i < size; ++i) block->data()[i] = static_cast<uint8_t>(i);
  return block;
}

TEST(ByteBlock, SizesOutsideTheLimitGiveNoBlockAndZeroGivesTheSharedEmptyOne) {
  EXPECT_EQ(ByteBlock::Empty(), ByteBlock::Allocate(0, true).get());
  EXPECT_EQ(nullptr, ByteBlock::Empty()->data());
  EXPECT_EQ(0u, ByteBlock::Empty()->size());
  EXPECT_EQ(nullptr, ByteBlock::Allocate(ByteBlock::kMaxSize + 1, true).get());
  EXPECT_EQ(nullptr, ByteBlock::Allocate(0xFFFFFFFFu, false).get());
  EXPECT_EQ(nullptr, ByteBlock::Allocate(SIZE_MAX, true).get());

  CefRefPtr<ByteBlock> zeroed = ByteBlock::Allocate(4096, true);
  ASSERT_TRUE(zeroed);
  EXPECT_EQ(4096u, zeroed->size());
  for (size_t i = 0; i < zeroed->size(); ++i) ASSERT_EQ(0, zeroed->data()[i]);
  EXPECT_EQ(nullptr, zeroed->owner());
  EXPECT_EQ(ByteBlock::Empty(), ByteBlock::Adopt(nullptr, 0).get());
}

TEST(ByteBlock, AViewSharesAndOutlivesItsOwnersOtherHolders) {
  CefRefPtr<ByteBlock> view;
  {
    CefRefPtr<ByteBlock> owner = Filled(10);
    view = ByteBlock::View(owner, 8, 2);
    // Two references exist here: the local owner and the one held by the view.
    EXPECT_FALSE(owner->HasOneRef());
  }
  // The last script reference to the owner is gone; the view still reads it.
  ASSERT_EQ(2u, view->size());
  EXPECT_EQ(8, view->data()[0]);
  EXPECT_EQ(9, view->data()[1]);
  // Writing through the view and reading through the owner shows that both use the same storage:
  // view byte 0 is owner byte 8.
  view->data()[0] = 0xAA;
  EXPECT_EQ(0xAA, view->owner()->data()[8]);
  EXPECT_TRUE(view->owner()->HasOneRef());

  // A nested view's offset counts from the view it is made of, so 1 inside a view that starts at 8
  // is owner byte 9.
  CefRefPtr<ByteBlock> nested = ByteBlock::View(view, 1, 1);
  EXPECT_EQ(view->owner()->data() + 9, nested->data());
}

TEST(ByteBlock, ViewsAreClampedToTheirOwner) {
  CefRefPtr<ByteBlock> owner = Filled(10);
  struct Case {
    size_t offset, length, size;
  } const cases[] = {{0, 10, 10}, {8, 100, 2}, {10, 1, 0}, {12, 1, 0}, {3, SIZE_MAX, 7}};
  // In the last case 3 + SIZE_MAX wraps around to 2, so a clamp that trusted the sum would fail;
  // the right answer is the 7 bytes left after offset 3. An offset of 12 lies past the 10 bytes
  // and must give an empty view whose pointer still does not pass the owner's end.
  for (const Case& c : cases) {
    CefRefPtr<ByteBlock> view = ByteBlock::View(owner, c.offset, c.length);
    EXPECT_EQ(c.size, view->size()) << c.offset << "+" << c.length;
    EXPECT_LE(view->data() + view->size(), owner->data() + owner->size());
  }
  EXPECT_EQ(0u, ByteBlock::View(ByteBlock::Empty(), 0, 5)->size());
}

TEST(ByteBlock, UserDataIsTakenBackOnlyWithItsKind) {
  CefRefPtr<ByteBlock> block = Filled(1);
  CefRefPtr<OtherUserData> other = new OtherUserData;
  EXPECT_EQ(block.get(), UserDataAs<ByteBlock>(block.get()));
  EXPECT_EQ(nullptr, UserDataAs<ByteBlock>(other.get()));
  EXPECT_EQ(nullptr, UserDataAs<ByteBlock>(nullptr));
  EXPECT_EQ(kByteBlockKind, block->kind());
}

TEST(ByteRange, DescribesItsBytesAndKeepsTheBlockAlive) {
  CefRefPtr<ByteRange> range;
  {
    CefRefPtr<ByteBlock> owner = Filled(16);
    // The view starts at owner byte 4 and the range skips 2 more, so the first byte is 6. The
    // length of 100 is cut to the 12 - 2 = 10 bytes left, which makes 15 the last one.
    range = new ByteRange(ByteBlock::View(owner, 4, 12), 2, 100);
  }
  uv_buf_t* buffer = range->buffer();
  ASSERT_EQ(10u, buffer->len);
  EXPECT_EQ(6, buffer->base[0]);
  EXPECT_EQ(15, buffer->base[9]);
  // Only the range still holds the block here, and the whole described length must be writable.
  std::memset(buffer->base, 0, buffer->len);
}

TEST(ByteRangeList, ListsWholeBlocksInOrder) {
  CefRefPtr<ByteRangeList> list;
  {
    CefRefPtr<ByteBlock> a = Filled(3), b = Filled(5);
    // The empty block keeps its place as an entry of length 0, so buffer indexes match block
    // indexes.
    list = new ByteRangeList({a, ByteBlock::Empty(), b});
  }
  ASSERT_EQ(3u, list->count());
  EXPECT_EQ(3u, list->buffers()[0].len);
  EXPECT_EQ(0u, list->buffers()[1].len);
  EXPECT_EQ(5u, list->buffers()[2].len);
  EXPECT_EQ(4, list->buffers()[2].base[4]);
}

}  // namespace
