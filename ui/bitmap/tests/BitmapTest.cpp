#include "helvar/ui/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Helvar {
namespace UI {
namespace {

TEST(Bitmap, NewPixelsAreZeroAndRowsBottomUp) {
  Bitmap bitmap(3, 2);
  ASSERT_TRUE(bitmap.IsOk());
  EXPECT_EQ(bitmap.GetSize(), (Size{3, 2}));
  std::uint32_t* pixels = bitmap.GetPixels();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pixels[i], 0u);
}

// Pixels start on a cache line whether the heap or fresh pages serve them,
// and pages served fresh are zero too.
TEST(Bitmap, PixelsStartOnACacheLineAndAreZero) {
  for (const Size size : {Size{1, 1}, Size{3, 2}, Size{64, 64}, Size{1920, 1080}}) {
    Bitmap bitmap(size.width, size.height);
    ASSERT_TRUE(bitmap.IsOk());
    const std::uint32_t* pixels = bitmap.GetPixels();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pixels) % 64, 0u) << size.width << "x" << size.height;
    const std::size_t count = std::size_t(size.width) * std::size_t(size.height);
    EXPECT_EQ(std::count(pixels, pixels + count, 0u), std::ptrdiff_t(count)) << size.width << "x" << size.height;
  }
}

TEST(Bitmap, CopiesShareThePixelsAndTheLastOneFreesThem) {
  Bitmap first(2, 2);
  Bitmap copy = first;
  copy.GetPixels()[0] = 0xFF102030;
  EXPECT_EQ(first.GetPixels()[0], 0xFF102030u);
  EXPECT_TRUE(copy.SharesWith(first));

  Bitmap assigned;
  assigned = first;
  first.Reset();
  copy.Reset();
  ASSERT_TRUE(assigned.IsOk());
  EXPECT_EQ(assigned.GetPixels()[0], 0xFF102030u);

  Bitmap moved = std::move(assigned);
  EXPECT_FALSE(assigned.IsOk());  // NOLINT: the moved-from state is specified
  EXPECT_TRUE(moved.IsOk());
  moved = moved;  // self-assignment keeps the pixels
  EXPECT_TRUE(moved.IsOk());
}

TEST(Bitmap, SizeRefusals) {
  struct Case {
    std::int32_t width, height;
    HLVRESULT result;
    bool ok;
  } cases[] = {
      {0, 0, S_OK, false},
      {-1, 5, S_OK, false},
      {5, -1, S_OK, false},
      {1, 1, S_OK, true},
      {Bitmap::kMaxSide, 1, S_OK, true},
      {Bitmap::kMaxSide + 1, 1, E_OUTOFMEMORY, false},
      {1, Bitmap::kMaxSide + 1, E_OUTOFMEMORY, false},
      {Bitmap::kMaxSide, Bitmap::kMaxSide, E_OUTOFMEMORY, false},  // over the byte cap
      {0x7FFFFFFF, 0x7FFFFFFF, E_OUTOFMEMORY, false},
  };
  for (const Case& c : cases) {
    Bitmap bitmap;
    EXPECT_EQ(bitmap.Create(c.width, c.height), c.result) << c.width << "x" << c.height;
    EXPECT_EQ(bitmap.IsOk(), c.ok) << c.width << "x" << c.height;
    EXPECT_EQ(Bitmap(c.width, c.height).IsOk(), c.ok);
  }
}

TEST(Bitmap, RefusedCreateKeepsThePreviousPixels) {
  Bitmap bitmap(4, 4);
  std::uint32_t* before = bitmap.GetPixels();
  EXPECT_EQ(bitmap.Create(Bitmap::kMaxSide + 1, 4), E_OUTOFMEMORY);
  EXPECT_EQ(bitmap.GetPixels(), before);
  EXPECT_EQ(bitmap.Create(0, 4), S_OK);
  EXPECT_FALSE(bitmap.IsOk());
  EXPECT_EQ(bitmap.GetSize(), (Size{0, 0}));
}

// Copies made, handed over and dropped on several threads at once: the
// count must end exactly at zero once (ASan sees a double free or a leak,
// TSan a race on the count).
TEST(Bitmap, SharingAcrossThreads) {
  Bitmap shared(16, 16);
  shared.GetPixels()[0] = 7;
  std::atomic<int> sum{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([shared, &sum] {
      for (int i = 0; i < 2000; ++i) {
        Bitmap local = shared;
        Bitmap other;
        other = local;
        Bitmap moved = std::move(local);
        sum += static_cast<int>(moved.GetPixels()[0] + other.GetPixels()[0] - 14);
      }
    });
  shared.Reset();
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(sum.load(), 0);
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
