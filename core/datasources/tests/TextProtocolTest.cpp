/*
 * Checks the copy helpers that answer text, unit-list and numeric queries by one convention: a
 * null buffer asks for the room needed, a real one is filled as far as its size allows, and 0
 * means nothing was delivered. The text tests first fill the buffer with a marker character, so
 * that both the copied text and the first untouched element can be checked. Sizes count characters
 * for CopyText and CopyUnitList, but bytes for CopyTextValue and CopyValue.
 */
#include "../TextProtocol.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Helvar::datasources {
namespace {

constexpr wchar_t kFill = L'#';

struct TextCase {
  std::size_t n;
  bool nullBuffer;
  std::size_t result;
  const wchar_t* written;  // buffer contents up to and including the terminator
};

TEST(TextProtocol, CharacterBuffer) {
  const std::wstring text = L"CPU Usage";  // 9 characters
  // A text that fits answers its length without the terminator, a cut one answers n, so 9 comes
  // back both for "CPU Usag" and for the whole text.
  const TextCase cases[] = {
      {0, true, 10, nullptr},            // length query: length + 1
      {0, false, 0, nullptr},            // no room: nothing written
      {1, false, 1, L""},                // cut to nothing but the terminator
      {4, false, 4, L"CPU"},             // three characters and a zero
      {9, false, 9, L"CPU Usag"},        // len: still cut by one
      {10, false, 9, L"CPU Usage"},      // len + 1: fits exactly
      {32, false, 9, L"CPU Usage"},
  };
  for (const auto& c : cases) {
    wchar_t buffer[40];
    std::wmemset(buffer, kFill, 40);
    EXPECT_EQ(CopyText(text, c.n, c.nullBuffer ? nullptr : buffer), c.result) << c.n;
    if (c.written) {
      EXPECT_STREQ(buffer, c.written) << c.n;
    } else {
      EXPECT_EQ(buffer[0], kFill) << c.n;
    }
    if (!c.nullBuffer) {
      EXPECT_EQ(buffer[c.n], kFill) << "wrote past " << c.n;
    }
  }
  EXPECT_EQ(CopyText(L"", 10, nullptr), 0u);  // no text answers 0 even to a length query
}

TEST(TextProtocol, TextValueCountsBytes) {
  const std::wstring text = L"Debian";  // 6 characters
  // Only whole characters count: with a 4-byte wchar_t, 13 bytes hold three, so "De" and its zero
  // answer 12.
  constexpr std::size_t w = sizeof(wchar_t);
  struct Case {
    std::size_t size;
    bool nullOut;
    std::size_t result;
    const wchar_t* written;
  } cases[] = {
      {0, true, 7 * w, nullptr},     {w - 1, false, 0, nullptr},   {w, false, w, L""},
      {3 * w + 1, false, 3 * w, L"De"}, {6 * w, false, 6 * w, L"Debia"}, {7 * w, false, 6 * w, L"Debian"},
      {100 * w, false, 6 * w, L"Debian"},
  };
  for (const auto& c : cases) {
    wchar_t buffer[128];
    std::wmemset(buffer, kFill, 128);
    EXPECT_EQ(CopyTextValue(text, c.size, c.nullOut ? nullptr : buffer), c.result) << c.size;
    if (c.written) {
      EXPECT_STREQ(buffer, c.written) << c.size;
    }
    if (!c.nullOut) {
      // The division rounds down, so an element only partly inside the size must stay untouched
      // too.
      EXPECT_EQ(buffer[c.size / w], kFill) << "wrote past " << c.size;
    }
  }
}

TEST(TextProtocol, UnitListWithTruncation) {
  const std::vector<std::wstring> units = {L"%", L"KB"};  // "%\0KB\0\0": 6 characters
  EXPECT_EQ(CopyUnitList(units, 0, nullptr), 6u);
  wchar_t buffer[16];
  std::wmemset(buffer, kFill, 16);
  EXPECT_EQ(CopyUnitList(units, 1, buffer), 0u);
  EXPECT_EQ(buffer[0], kFill);
  EXPECT_EQ(CopyUnitList(units, 4, buffer), 2u);  // "%\0" and the two closing zeros
  // The explicit length keeps the embedded zeros in the comparison, which would otherwise stop
  // after "%".
  EXPECT_EQ(std::wstring(buffer, 4), std::wstring(L"%\0\0\0", 4));
  EXPECT_EQ(buffer[4], kFill);
  std::wmemset(buffer, kFill, 16);
  EXPECT_EQ(CopyUnitList(units, 6, buffer), 6u);
  EXPECT_EQ(std::wstring(buffer, 6), std::wstring(L"%\0KB\0\0", 6));
  EXPECT_EQ(buffer[6], kFill);
  EXPECT_EQ(CopyUnitList({}, 6, buffer), 0u);
}

TEST(TextProtocol, NumericValue) {
  // Starts at 0 to show that the refused 4-byte copy left it alone.
  std::uint64_t value = 0;
  EXPECT_EQ(CopyValue<std::uint64_t>(42, 0, nullptr), 8u);
  EXPECT_EQ(CopyValue<std::uint64_t>(42, 4, &value), 0u);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(CopyValue<std::uint64_t>(42, 8, &value), 8u);
  EXPECT_EQ(value, 42u);
  EXPECT_EQ(NoValue<std::uint32_t>(nullptr), 4u);
  EXPECT_EQ(NoValue<std::uint32_t>(&value), 0u);
}

}  // namespace
}  // namespace Helvar::datasources
