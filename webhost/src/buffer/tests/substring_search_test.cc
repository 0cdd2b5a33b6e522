// The substring search against naive answers: memmem for bytes, a plain
// loop for 16-bit units, over generated haystacks and needles that drive it
// through every strategy (single character, linear, Horspool, Boyer-Moore,
// needles longer than the tables).
#include "src/buffer/substring_search.h"
#include "src/buffer/tests/naive_unit_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

size_t NaiveBytes(const Bytes& haystack, const Bytes& needle, size_t start) {
  if (start > haystack.size()) return kNotFound;
  const void* hit = memmem(haystack.data() + start, haystack.size() - start, needle.data(), needle.size());
  return hit ? static_cast<const uint8_t*>(hit) - haystack.data() : kNotFound;
}

class SearchDifferential : public ::testing::Test {
 protected:
  Bytes Random(size_t size, const Bytes& alphabet) {
    Bytes bytes(size);
    for (uint8_t& b : bytes) b = alphabet[random_() % alphabet.size()];
    return bytes;
  }

  // Checks every start position of interest for both searches; the 16-bit
  // one runs on a copy at an odd address.
  void Check(const Bytes& haystack, const Bytes& needle) {
    const size_t starts[] = {0, 1, haystack.size() / 2, haystack.size() > 0 ? haystack.size() - 1 : 0,
                             haystack.size(), haystack.size() + 1, random_() % (haystack.size() + 1)};
    Bytes odd(haystack.size() + 1);
    std::memcpy(odd.data() + 1, haystack.data(), haystack.size());
    for (size_t start : starts) {
      ASSERT_EQ(NaiveBytes(haystack, needle, start),
                SearchBytes(haystack.data(), haystack.size(), needle.data(), needle.size(), start))
          << "bytes: haystack " << haystack.size() << ", needle " << needle.size() << ", start " << start;
      const size_t units = haystack.size() / 2, needle_units = needle.size() / 2;
      ASSERT_EQ(NaiveUnits(haystack.data(), units, needle.data(), needle_units, start / 2),
                SearchUnits(odd.data() + 1, units, needle.data(), needle_units, start / 2))
          << "units: haystack " << units << ", needle " << needle_units << ", start " << start / 2;
    }
    ++checked_;
  }

  std::mt19937 random_{20240611};
  size_t checked_ = 0;
};

TEST_F(SearchDifferential, RandomTextAndCutNeedles) {
  // Small alphabets make near-misses common; 0x00/0x41/0x01 make 16-bit units
  // that share a low or a high byte.
  const Bytes alphabets[] = {{'a', 'b'}, {'a', 'b', 'c', 'd'}, {0x00, 0x41, 0x01}, Bytes()};
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  for (const Bytes& given : alphabets) {
    const Bytes& alphabet = given.empty() ? all : given;
    for (int round = 0; round < 25; ++round) {
      Bytes haystack = Random(random_() % 3000, alphabet);
      for (size_t length : {1u, 2u, 3u, 7u, 8u, 9u, 16u, 40u, 249u, 250u, 251u, 300u, 600u}) {
        // A needle cut from the haystack (found), then one changed at its end.
        if (length <= haystack.size()) {
          size_t at = random_() % (haystack.size() - length + 1);
          Bytes needle(haystack.begin() + at, haystack.begin() + at + length);
          Check(haystack, needle);
          needle.back() ^= 1;
          Check(haystack, needle);
        }
        Check(haystack, Random(length, alphabet));
      }
    }
  }
  EXPECT_GT(checked_, 1000u);
}

TEST_F(SearchDifferential, RepetitiveWorstCases) {
  // aaaa...ab in aaaa...aab: the linear scan does quadratic work until the
  // search changes strategy, and Boyer-Moore's good-suffix rule must still
  // find the one match at the end.
  for (size_t length : {2u, 7u, 8u, 20u, 250u, 251u, 300u}) {
    for (size_t size : {length, length + 1, size_t{1000}, size_t{6001}}) {
      Bytes haystack(size, 'a');
      haystack.back() = 'b';
      Bytes needle(length, 'a');
      needle.back() = 'b';
      Check(haystack, needle);
      needle.front() = 'b';
      Check(haystack, needle);
      // Periodic needles in periodic text: abab...abb, abcabc...
      Bytes periodic(size), pattern(length);
      for (size_t i = 0; i < size; ++i) periodic[i] = "abc"[i % (1 + length % 3)];
      for (size_t i = 0; i < length; ++i) pattern[i] = periodic[i];
      Check(periodic, pattern);
      pattern.back() = 'z';
      Check(periodic, pattern);
    }
  }
}

TEST(SubstringSearch, SixteenBitCharactersAreFoundByWholeUnitsOnly) {
  // The probe byte 0x41 also stands in the high half of the first unit and
  // across the unit boundary; only the unit 0x0041 counts.
  const uint8_t haystack[] = {0x00, 0x41, 0x41, 0x00, 0x41, 0x02};
  const uint8_t a[] = {0x41, 0x00}, b[] = {0x41, 0x02}, ab[] = {0x41, 0x00, 0x41, 0x02};
  EXPECT_EQ(1u, SearchUnits(haystack, 3, a, 1, 0));
  EXPECT_EQ(2u, SearchUnits(haystack, 3, b, 1, 0));
  EXPECT_EQ(1u, SearchUnits(haystack, 3, ab, 2, 0));
  EXPECT_EQ(kNotFound, SearchUnits(haystack, 3, a, 1, 2));
  EXPECT_EQ(kNotFound, SearchUnits(haystack, 3, ab, 2, 2));
}

TEST(SubstringSearch, EmptyNeedlesAndStartsPastTheEnd) {
  const uint8_t text[] = {'a', 'b', 'c'};
  EXPECT_EQ(2u, SearchBytes(text, 3, text, 0, 2));
  EXPECT_EQ(3u, SearchBytes(text, 3, text, 0, 3));
  EXPECT_EQ(kNotFound, SearchBytes(text, 3, text, 0, 4));
  EXPECT_EQ(kNotFound, SearchBytes(text, 3, text, 1, 3));
  EXPECT_EQ(kNotFound, SearchBytes(text, 3, text, 3, SIZE_MAX));
  EXPECT_EQ(kNotFound, SearchBytes(text, 2, text, 3, 0));
}

}  // namespace
