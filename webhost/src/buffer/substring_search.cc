#include "src/buffer/substring_search.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Only the last kMaxShift pattern characters enter the tables; the bad-
// character table has one entry per byte value (a 16-bit unit counts by its
// low byte, which only makes shifts more cautious).
constexpr ptrdiff_t kMaxShift = 250;
constexpr int kAlphabet = 256;
// Needles of this many characters or more may switch to the table searches.
constexpr ptrdiff_t kTableSearchMinimum = 8;

struct ByteText {
  const uint8_t* bytes;
  uint32_t operator[](ptrdiff_t i) const { return bytes[i]; }

  // First i in [from, last] with text[i] == c, or -1.
  ptrdiff_t Find(uint32_t c, ptrdiff_t from, ptrdiff_t last) const {
    const void* hit = std::memchr(bytes + from, static_cast<int>(c), static_cast<size_t>(last - from + 1));
    return hit ? static_cast<const uint8_t*>(hit) - bytes : -1;
  }
};

struct UnitText {
  const uint8_t* bytes;
  uint32_t operator[](ptrdiff_t i) const { return bytes[2 * i] | uint32_t{bytes[2 * i + 1]} << 8; }

  // memchr finds the rarer-looking (higher) byte of c; the unit holding each
  // hit is then compared whole.
  ptrdiff_t Find(uint32_t c, ptrdiff_t from, ptrdiff_t last) const {
    const int probe = static_cast<int>(std::max(c & 0xFF, c >> 8));
    const uint8_t* end = bytes + 2 * (last + 1);
    const uint8_t* at = bytes + 2 * from;
    while (at < end) {
      const void* hit = std::memchr(at, probe, static_cast<size_t>(end - at));
      if (!hit) return -1;
      ptrdiff_t unit = (static_cast<const uint8_t*>(hit) - bytes) / 2;
      if ((*this)[unit] == c) return unit;
      at = bytes + 2 * (unit + 1);
    }
    return -1;
  }
};

template <class Text>
class Searcher {
 public:
  Searcher(Text subject, ptrdiff_t n, Text pattern, ptrdiff_t m)
      : subject_(subject), n_(n), pattern_(pattern), m_(m), start_(std::max<ptrdiff_t>(0, m - kMaxShift)) {}

  ptrdiff_t Run(ptrdiff_t index) {
    if (m_ == 1) return subject_.Find(pattern_[0], index, n_ - 1);
    if (m_ < kTableSearchMinimum) return Linear(index);
    return Initial(index);
  }

 private:
  // Length of the common prefix of the pattern and the subject at index,
  // knowing the first characters match.
  ptrdiff_t MatchedPrefix(ptrdiff_t index) const {
    ptrdiff_t j = 1;
    while (j < m_ && pattern_[j] == subject_[index + j]) ++j;
    return j;
  }

  ptrdiff_t Linear(ptrdiff_t index) const {
    const ptrdiff_t last = n_ - m_;
    while (index <= last) {
      index = subject_.Find(pattern_[0], index, last);
      if (index < 0) return -1;
      if (MatchedPrefix(index) == m_) return index;
      ++index;
    }
    return -1;
  }

  // The linear scan, until the work it has done outweighs what it found.
  ptrdiff_t Initial(ptrdiff_t index) {
    const ptrdiff_t last = n_ - m_;
    ptrdiff_t badness = -10 - 4 * m_;
    for (ptrdiff_t i = index; i <= last; ++i) {
      ++badness;
      if (badness > 0) {
        BuildBadCharTable();
        return Horspool(i);
      }
      i = subject_.Find(pattern_[0], i, last);
      if (i < 0) return -1;
      ptrdiff_t j = MatchedPrefix(i);
      if (j == m_) return i;
      badness += j;
    }
    return -1;
  }

  ptrdiff_t Occurrence(uint32_t c) const { return bad_char_[c % kAlphabet]; }

  ptrdiff_t Horspool(ptrdiff_t index) {
    const ptrdiff_t last = n_ - m_;
    const uint32_t last_char = pattern_[m_ - 1];
    const ptrdiff_t last_char_shift = m_ - 1 - Occurrence(last_char);
    ptrdiff_t badness = -m_;
    while (index <= last) {
      ptrdiff_t j = m_ - 1;
      uint32_t c;
      while (last_char != (c = subject_[index + j])) {
        ptrdiff_t shift = j - Occurrence(c);
        index += shift;
        badness += 1 - shift;
        if (index > last) return -1;
      }
      --j;
      while (j >= 0 && pattern_[j] == subject_[index + j]) --j;
      if (j < 0) return index;
      index += last_char_shift;
      badness += (m_ - j) - last_char_shift;
      if (badness > 0) {
        BuildGoodSuffixTable();
        return BoyerMoore(index);
      }
    }
    return -1;
  }

  ptrdiff_t BoyerMoore(ptrdiff_t index) const {
    const ptrdiff_t last = n_ - m_;
    const uint32_t last_char = pattern_[m_ - 1];
    while (index <= last) {
      ptrdiff_t j = m_ - 1;
      uint32_t c;
      while (last_char != (c = subject_[index + j])) {
        index += j - Occurrence(c);
        if (index > last) return -1;
      }
      while (j >= 0 && pattern_[j] == (c = subject_[index + j])) --j;
      if (j < 0) return index;
      if (j < start_) {
        // Matched further than the tables reach: shift as Horspool would.
        index += m_ - 1 - Occurrence(last_char);
      } else {
        index += std::max(GoodSuffixShift(j + 1), j - Occurrence(c));
      }
    }
    return -1;
  }

  void BuildBadCharTable() {
    // Positions start_ to m - 2: the last character shifts by its earlier
    // occurrences only.
    std::fill(std::begin(bad_char_), std::end(bad_char_), start_ - 1);
    for (ptrdiff_t i = start_; i < m_ - 1; ++i) bad_char_[pattern_[i] % kAlphabet] = i;
  }

  // Tables indexed by pattern position, from start_ to m.
  ptrdiff_t& GoodSuffixShift(ptrdiff_t i) { return good_suffix_shift_[i - start_]; }
  ptrdiff_t GoodSuffixShift(ptrdiff_t i) const { return good_suffix_shift_[i - start_]; }
  ptrdiff_t& Suffix(ptrdiff_t i) { return suffix_[i - start_]; }

  void BuildGoodSuffixTable() {
    const ptrdiff_t m = m_;
    const ptrdiff_t length = m - start_;
    for (ptrdiff_t i = start_; i < m; ++i) GoodSuffixShift(i) = length;
    GoodSuffixShift(m) = 1;
    Suffix(m) = m + 1;
    const uint32_t last_char = pattern_[m - 1];
    ptrdiff_t suffix = m + 1;
    ptrdiff_t i = m;
    while (i > start_) {
      uint32_t c = pattern_[i - 1];
      while (suffix <= m && c != pattern_[suffix - 1]) {
        if (GoodSuffixShift(suffix) == length) GoodSuffixShift(suffix) = suffix - i;
        suffix = Suffix(suffix);
      }
      Suffix(--i) = --suffix;
      if (suffix == m) {
        // No suffix to extend: only the last character can match.
        while (i > start_ && pattern_[i - 1] != last_char) {
          if (GoodSuffixShift(m) == length) GoodSuffixShift(m) = m - i;
          Suffix(--i) = m;
        }
        if (i > start_) Suffix(--i) = --suffix;
      }
    }
    if (suffix < m) {
      for (ptrdiff_t k = start_; k <= m; ++k) {
        if (GoodSuffixShift(k) == length) GoodSuffixShift(k) = suffix - start_;
        if (k == suffix) suffix = Suffix(suffix);
      }
    }
  }

  const Text subject_;
  const ptrdiff_t n_;
  const Text pattern_;
  const ptrdiff_t m_;
  const ptrdiff_t start_;
  ptrdiff_t bad_char_[kAlphabet];
  ptrdiff_t good_suffix_shift_[kMaxShift + 1];
  ptrdiff_t suffix_[kMaxShift + 1];
};

template <class Text>
size_t Search(Text haystack, size_t length, Text needle, size_t needle_length, size_t start) {
  if (start > length || needle_length > length - start) return kNotFound;
  if (needle_length == 0) return start;
  Searcher<Text> searcher(haystack, static_cast<ptrdiff_t>(length), needle,
                          static_cast<ptrdiff_t>(needle_length));
  ptrdiff_t found = searcher.Run(static_cast<ptrdiff_t>(start));
  return found < 0 ? kNotFound : static_cast<size_t>(found);
}

}  // namespace

size_t SearchBytes(const uint8_t* haystack, size_t length, const uint8_t* needle,
                   size_t needle_length, size_t start) {
  return Search(ByteText{haystack}, length, ByteText{needle}, needle_length, start);
}

size_t SearchUnits(const uint8_t* haystack, size_t units, const uint8_t* needle,
                   size_t needle_units, size_t start) {
  return Search(UnitText{haystack}, units, UnitText{needle}, needle_units, start);
}
