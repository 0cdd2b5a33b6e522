// The format list's walk, its clones and its own copies of target devices.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "helvar/DataObject.h"

namespace {

using Helvar::EnumFORMATETC;
using Helvar::FORMATETC;
using Helvar::IEnumFORMATETC;

// A target device of `size` bytes whose variable part is `fill`.
Helvar::DVTARGETDEVICE* MakeDevice(std::uint32_t size, std::uint8_t fill) {
  auto* device = static_cast<Helvar::DVTARGETDEVICE*>(std::malloc(size));
  // The fill covers the whole block, header included, so the size has to be written after it.
  std::memset(device, fill, size);
  device->tdSize = size;
  return device;
}

// Gives each test three formats of which only the middle one carries a target device, so both the
// null and the copied device path are walked.
class EnumFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = MakeDevice(40, 0xAB);
    formats_ = {{13, nullptr, 1, -1, 1}, {15, device_, 1, -1, 1}, {513, nullptr, 1, -1, 1}};
  }
  // Freeing null does nothing, so a test may free the device itself as long as it then clears the
  // pointer.
  void TearDown() override { std::free(device_); }
  // The formats a walk of `count` from the list's position gives.
  static std::vector<std::uint16_t> Walk(IEnumFORMATETC* list, std::uint32_t count, HLVRESULT* result) {
    // One spare element keeps the output pointer valid for a count of zero.
    std::vector<FORMATETC> out(count + 1);
    std::uint32_t fetched = 99;
    *result = list->Next(count, out.data(), &fetched);
    std::vector<std::uint16_t> formats;
    for (std::uint32_t i = 0; i < fetched; ++i) {
      formats.push_back(out[i].cfFormat);
      // Next gives the caller its own copy of each device, which is released here. It is null for
      // the formats without one.
      std::free(out[i].ptd);
    }
    return formats;
  }

  // Owned by the fixture; the second entry of `formats_` holds the same pointer.
  Helvar::DVTARGETDEVICE* device_ = nullptr;
  std::vector<FORMATETC> formats_;
};

TEST_F(EnumFormatTest, NextSkipAndResetWalkTheList) {
  using Formats = std::vector<std::uint16_t>;
  // One call and what it must give. The steps share one list, so each starts where the step before
  // left the position and their order matters.
  struct Step {
    const char* what;
    enum { NEXT, SKIP, RESET } kind;
    std::uint32_t count;
    HLVRESULT result;
    Formats formats;
  };
  // The position moves 0, 2, 3, 3, then from a reset 0, 3, 3, then 0, 1, 2, 3, 3, then 0, 1 and to
  // the end. Skipping UINT_MAX from position 1 would wrap a 32-bit sum to 0 and restart the walk,
  // so the Next after it must find nothing. A zero count succeeds even at the end.
  const Step steps[] = {
      {"two from the start", Step::NEXT, 2, Helvar::S_OK, {13, 15}},
      {"more than are left", Step::NEXT, 5, Helvar::S_FALSE, {513}},
      {"at the end", Step::NEXT, 1, Helvar::S_FALSE, {}},
      {"reset", Step::RESET, 0, Helvar::S_OK, {}},
      {"skip to the end exactly", Step::SKIP, 3, Helvar::S_OK, {}},
      {"nothing after it", Step::NEXT, 1, Helvar::S_FALSE, {}},
      {"reset again", Step::RESET, 0, Helvar::S_OK, {}},
      {"skip one", Step::SKIP, 1, Helvar::S_OK, {}},
      {"then the second", Step::NEXT, 1, Helvar::S_OK, {15}},
      {"skip past the end", Step::SKIP, 4, Helvar::S_FALSE, {}},
      {"Next past the end", Step::NEXT, 1, Helvar::S_FALSE, {}},
      {"reset once more", Step::RESET, 0, Helvar::S_OK, {}},
      {"skip one again", Step::SKIP, 1, Helvar::S_OK, {}},
      {"a count that would wrap the index", Step::SKIP, UINT_MAX, Helvar::S_FALSE, {}},
      {"still at the end", Step::NEXT, 1, Helvar::S_FALSE, {}},
      {"a zero count", Step::NEXT, 0, Helvar::S_OK, {}},
  };
  auto* list = new EnumFORMATETC(formats_.data(), static_cast<std::uint32_t>(formats_.size()));
  for (const Step& step : steps) {
    // Starts as a failure that no step expects, so a step that made no call could not pass.
    HLVRESULT result = Helvar::E_FAIL;
    Formats got;
    if (step.kind == Step::NEXT) got = Walk(list, step.count, &result);
    if (step.kind == Step::SKIP) result = list->Skip(step.count);
    if (step.kind == Step::RESET) result = list->Reset();
    EXPECT_EQ(result, step.result) << step.what;
    EXPECT_EQ(got, step.formats) << step.what;
  }
  // Starts at a value that cannot be a real count, so the zero checked below must have been
  // written by Next.
  std::uint32_t fetched = 99;
  FORMATETC out;
  EXPECT_EQ(list->Next(1, &out, &fetched), Helvar::S_FALSE);
  EXPECT_EQ(fetched, 0u) << "fetched is written even when nothing is copied";
  list->Release();
}

TEST_F(EnumFormatTest, AClonedHalfReadListContinuesWhereTheOriginalStood) {
  // The counter is shared by the whole module, so the test compares against its value at the start
  // and not against zero.
  const std::int32_t before = HLV_MODULE.uiObjects.load();
  auto* list = new EnumFORMATETC(formats_.data(), static_cast<std::uint32_t>(formats_.size()));
  HLVRESULT result;
  Walk(list, 1, &result);
  IEnumFORMATETC* clone = nullptr;
  ASSERT_EQ(list->Clone(&clone), Helvar::S_OK);
  // The clone was taken at position 1 and so gives the last two formats. The original still stands
  // at 1 and gives 15 again on the next line.
  EXPECT_EQ(Walk(clone, 5, &result), (std::vector<std::uint16_t>{15, 513}));
  EXPECT_EQ(Walk(list, 1, &result), (std::vector<std::uint16_t>{15})) << "the original walks on its own";
  EXPECT_EQ(list->Clone(nullptr), Helvar::E_INVALIDARG);
  // The list and its clone are counted as separate objects.
  EXPECT_EQ(HLV_MODULE.uiObjects.load(), before + 2);
  clone->Release();
  list->Release();
  EXPECT_EQ(HLV_MODULE.uiObjects.load(), before);
}

TEST_F(EnumFormatTest, TargetDevicesAreCopiedForTheListAndForEveryCaller) {
  auto* list = new EnumFORMATETC(formats_.data(), static_cast<std::uint32_t>(formats_.size()));
  // The caller's device may go away at once.
  std::memset(device_->tdData, 0, 4);
  std::free(device_);
  // Keeps TearDown from freeing the device a second time. The pointer in `formats_` is stale from
  // here on and must not be used.
  device_ = nullptr;
  FORMATETC first[2];
  FORMATETC second[2];
  // A null count pointer is accepted here, where all the formats asked for are available.
  ASSERT_EQ(list->Next(2, first, nullptr), Helvar::S_OK);
  list->Reset();
  ASSERT_EQ(list->Next(2, second, nullptr), Helvar::S_OK);
  ASSERT_NE(first[1].ptd, nullptr);
  ASSERT_NE(first[1].ptd, second[1].ptd) << "each caller gets its own copy";
  EXPECT_EQ(first[1].ptd->tdSize, 40u);
  EXPECT_EQ(first[1].ptd->tdData[0], 0xAB);
  // Overwriting one caller's copy must leave the other caller's bytes as they were.
  std::memset(first[1].ptd->tdData, 0, 8);
  EXPECT_EQ(second[1].ptd->tdData[0], 0xAB);
  EXPECT_EQ(first[0].ptd, nullptr);
  std::free(first[1].ptd);
  std::free(second[1].ptd);
  list->Release();
}

}  // namespace
