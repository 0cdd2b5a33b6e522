// libFuzzer target: the searches against naive answers and the codecs'
// bounds and round trips, on arbitrary input. Built with clang under ASan and
// UBSan, so a read or write outside a block stops the run.
#include "src/buffer/base64.h"
#include "src/buffer/string_bytes.h"
#include "src/buffer/substring_search.h"
#include "src/buffer/tests/naive_unit_search.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Input: needle length (2 bytes), start (1 byte), then needle and haystack.
void FuzzSearch(const uint8_t* data, size_t size) {
  if (size < 3) return;
  size_t needle_length = (data[0] | data[1] << 8) % 400;
  size_t start = data[2];
  data += 3;
  size -= 3;
  if (needle_length == 0 || needle_length > size) return;
  // Exact-size copies, so ASan sees any read past either end.
  std::vector<uint8_t> needle(data, data + needle_length);
  std::vector<uint8_t> haystack(data + needle_length, data + size);
  // Repeat the haystack so the table searches get long text to work on.
  std::vector<uint8_t> text;
  for (int i = 0; i < 8; ++i) text.insert(text.end(), haystack.begin(), haystack.end());
  text.insert(text.end(), needle.begin(), needle.end());
  start = start % (text.size() + 2);

  const void* expected = start <= text.size()
                             ? memmem(text.data() + start, text.size() - start, needle.data(), needle.size())
                             : nullptr;
  size_t found = SearchBytes(text.data(), text.size(), needle.data(), needle.size(), start);
  Require(found == (expected ? static_cast<const uint8_t*>(expected) - text.data() : kNotFound));

  size_t units = text.size() / 2, needle_units = needle.size() / 2;
  Require(SearchUnits(text.data(), units, needle.data(), needle_units, start / 2) ==
          NaiveUnits(text.data(), units, needle.data(), needle_units, start / 2));
}

// The input read as UTF-16 text and as bytes.
void FuzzCodecs(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(UnitAt(data, i));
  const size_t limit = size > 0 ? data[0] : 0;
  for (Encoding encoding : {ASCII, UTF8, BASE64, UCS2, BINARY, HEX, BUFFER}) {
    size_t whole = EncodedSize(encoding, text.data(), text.size());
    std::vector<uint8_t> exact(whole);
    Require(WriteEncoded(encoding, text.data(), text.size(), exact.data(), whole) == whole);
    std::vector<uint8_t> bounded(limit);
    size_t written = WriteEncoded(encoding, text.data(), text.size(), bounded.data(), limit);
    Require(written == (whole < limit ? whole : limit));
    Require(written == 0 || std::memcmp(bounded.data(), exact.data(), written) == 0);
  }

  // Bytes to text and back give the bytes again.
  std::u16string base64 = DecodeBase64(data, size);
  std::vector<uint8_t> back(size);
  Require(Base64Decode(base64.data(), base64.size(), back.data(), back.size()) == size);
  Require(size == 0 || std::memcmp(back.data(), data, size) == 0);
  std::u16string hex = DecodeHex(data, size);
  Require(WriteHex(hex.data(), hex.size(), back.data(), back.size()) == size);
  Require(size == 0 || std::memcmp(back.data(), data, size) == 0);
  std::u16string binary = DecodeBinary(data, size);
  Require(WriteLowBytes(binary.data(), binary.size(), back.data(), back.size()) == size);
  Require(size == 0 || std::memcmp(back.data(), data, size) == 0);
  Require(DecodeUtf8(data, size).size() <= size);
  Require(DecodeUcs2(data, size).size() == size / 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1)
    FuzzSearch(data + 1, size - 1);
  else
    FuzzCodecs(data + 1, size - 1);
  return 0;
}
