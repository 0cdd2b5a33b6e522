#include "platform/memory/FreeMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The process's resident anonymous memory, in kB.
long ResidentAnonymousKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = -1;
  while (status >> key) {
    if (key == "RssAnon:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 10, '\n');
  }
  return value;
}

constexpr std::size_t kBlock = 64 << 10;  // below the allocator's own mapping threshold
constexpr int kBlocks = 64;

// Fills kBlocks blocks and frees every other one, the way scratch buffers
// freed between kept pictures leave holes in a heap; returns the kept ones.
std::vector<std::unique_ptr<char[]>> LeaveHoles() {
  std::vector<std::unique_ptr<char[]>> blocks;
  for (int i = 0; i < kBlocks; ++i) {
    blocks.emplace_back(new char[kBlock]);
    std::memset(blocks.back().get(), i + 1, kBlock);
  }
  std::vector<std::unique_ptr<char[]>> kept;
  for (int i = 0; i < kBlocks; ++i)
    if (i % 2) kept.push_back(std::move(blocks[i]));
  return kept;
}

// The address and thread sanitizers bring allocators of their own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

TEST(FreeMemoryTest, HolesLeftByFreedBlocksGoBackToTheSystemOnEveryThreadsHeap) {
  if (kOwnAllocator) GTEST_SKIP() << "the sanitizer's allocator keeps freed memory to itself";
  const long freedKb = static_cast<long>(kBlock / 1024) * kBlocks / 2;
  for (const bool onAnotherThread : {false, true}) {
    SCOPED_TRACE(onAnotherThread ? "blocks of a thread that has ended" : "blocks of the calling thread");
    std::vector<std::unique_ptr<char[]>> kept;
    if (onAnotherThread)
      std::thread([&kept] { kept = LeaveHoles(); }).join();
    else
      kept = LeaveHoles();
    const long before = ResidentAnonymousKb();
    hlv::platform::ReturnFreedMemory();
    const long after = ResidentAnonymousKb();
    EXPECT_GE(before - after, freedKb * 3 / 4) << "before " << before << " kB, after " << after << " kB";
    // What was kept is untouched.
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const char expected = static_cast<char>(2 * i + 2);
      ASSERT_EQ(kept[i][0], expected);
      ASSERT_EQ(kept[i][kBlock - 1], expected);
    }
  }
}

}  // namespace
