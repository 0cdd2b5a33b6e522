// Encoding names, the encoders (bounded and whole) and the decoders.
#include "src/buffer/base64.h"
#include "src/buffer/string_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

// Copies the bytes out, so the result stays valid after the block is released. The shared empty
// block has a null pointer and size 0, which makes an empty vector.
Bytes Encoded(const std::u16string& text, Encoding encoding) {
  CefRefPtr<ByteBlock> block = StringBytes(text).Encode(encoding);
  return Bytes(block->data(), block->data() + block->size());
}

std::u16string Decoded(const Bytes& bytes, Encoding encoding) {
  return DecodeBytes(encoding, bytes.data(), bytes.size());
}

// The length comes from the std::string. A bare literal ends at its first zero byte, so text with
// a zero inside has to be built with an explicit length, as in std::string("a\0b\0", 4).
Bytes B(const std::string& bytes) { return Bytes(bytes.begin(), bytes.end()); }

TEST(ParseEncoding, FoldsOnlyAsciiCapitalsAndFallsBackToUtf8) {
  // The whole length counts: "hex " and "hex" followed by a zero unit have four units and match no
  // name. U+0130 is a capital outside ASCII and U+0435 a Cyrillic letter that looks like e;
  // neither may be folded or narrowed into a known name.
  struct Case {
    std::u16string name;
    Encoding encoding;
  } const cases[] = {
      {u"utf8", UTF8},        {u"UTF-8", UTF8},         {u"ascii", ASCII},
      {u"Base64", BASE64},    {u"ucs2", UCS2},          {u"UCS-2", UCS2},
      {u"utf16le", UCS2},     {u"UTF-16LE", UCS2},      {u"binary", BINARY},
      {u"raw", BINARY},       {u"RAWS", BINARY},        {u"buffer", BUFFER},
      {u"Hex", HEX},          {u"latin1", UTF8},        {u"utf16", UTF8},
      {u"", UTF8},            {u"hex ", UTF8},          {std::u16string(u"hex\0", 4), UTF8},
      {u"\u0130ex", UTF8},    {u"h\u0435x", UTF8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.encoding, ParseEncoding(c.name.data(), c.name.size())) << CefString(c.name).ToString();
}

TEST(StringBytesEncode, GivesEachEncodingsBytes) {
  // ASCII and BINARY keep the low byte of each unit, so U+0141 becomes 0x41. In UTF-8 each
  // unpaired surrogate becomes U+FFFD, the bytes EF BF BD. HEX stops at the first pair that is not
  // two digits, so "12z4" gives 0x12 and "1z34" nothing, and an odd last digit is dropped. In
  // BASE64, "-_-_" is the sextets 62 63 62 63, whose 24 bits regroup as FB FF BF.
  struct Case {
    std::u16string text;
    Encoding encoding;
    Bytes bytes;
  } const cases[] = {
      {u"ab", ASCII, B("ab")},
      {u"\u00E9\u0141", ASCII, B("\xE9\x41")},
      // One byte per character, whatever the text.
      {u"ab", BINARY, B("ab")},
      {u"\u00E9\u0141\uFFFF", BINARY, B("\xE9\x41\xFF")},
      {u"ab", UCS2, B(std::string("a\0b\0", 4))},
      {u"\u20AC", UCS2, B("\xAC\x20")},
      {u"a\u20AC\U0001F600", UTF8, B("a\xE2\x82\xAC\xF0\x9F\x98\x80")},
      {u"\xD800", UTF8, B("\xEF\xBF\xBD")},
      {u"\xDC00\xD800z", UTF8, B("\xEF\xBF\xBD\xEF\xBF\xBDz")},
      {u"abc", HEX, B("\xAB")},
      {u"0aFf", HEX, B(std::string("\x0A\xFF"))},
      {u"zz12", HEX, B("")},
      {u"1z34", HEX, B("")},
      {u"12z4", HEX, B("\x12")},
      {u"Zm9vYmFy", BASE64, B("foobar")},
      {u"Zm9vYg", BASE64, B("foob")},                  // padding optional
      {u"Zm9v\nYm E=\r\n", BASE64, B("fooba")},        // white space skipped
      {u"Zm9v!!Ym*Fy", BASE64, B("foobar")},           // foreign characters skipped
      {u"-_-_", BASE64, B("\xFB\xFF\xBF")},            // URL-safe alphabet
      {u"+/+/", BASE64, B("\xFB\xFF\xBF")},
      {u"Zg==Zm9v", BASE64, B("f")},                   // stops at the first '='
      {u"Zm9vY", BASE64, B("foo")},                    // a lone last sextet carries no byte
      {u"Zm9v\u0159\u016D\u0146\u0179", BASE64, B("foo")},  // units above 0xFF are foreign
      {u"====", BASE64, B("")},
      {u"ab", BUFFER, B("")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.bytes, Encoded(c.text, c.encoding))
        << CefString(c.text).ToString() << " as " << c.encoding;
}

TEST(StringBytesEncode, EmptyResultsAreTheSharedEmptyBlock) {
  // Compares pointers, not contents: an empty result must be the shared block itself, not a new
  // block of size 0.
  for (Encoding encoding : {ASCII, UTF8, BASE64, UCS2, BINARY, HEX, BUFFER})
    EXPECT_EQ(ByteBlock::Empty(), StringBytes(u"").Encode(encoding).get()) << encoding;
  // BUFFER takes no bytes from text, so even a text that isn't empty ends at the shared block.
  EXPECT_EQ(ByteBlock::Empty(), StringBytes(u"abc").Encode(BUFFER).get());
}

TEST(StringBytesBase64, Rfc4648VectorsBothWays) {
  const char* const vectors[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                    {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                    {"foobar", "Zm9vYmFy"}};
  for (const auto& vector : vectors) {
    const Bytes bytes = B(vector[0]);
    const std::u16string text = CefString(vector[1]).ToString16();
    EXPECT_EQ(text, Decoded(bytes, BASE64)) << vector[0];
    EXPECT_EQ(bytes, Encoded(text, BASE64)) << vector[1];
    // The size must be exact with padding present: "Zg==" has four characters but decodes to 1
    // byte, and "Zm8=" to 2.
    EXPECT_EQ(bytes.size(), Base64DecodedSize(text.data(), text.size())) << vector[1];
  }
}

TEST(StringBytesHex, Rfc4648VectorsBothWays) {
  const char* const vectors[][2] = {{"", ""},           {"f", "66"},           {"fo", "666f"},
                                    {"foo", "666f6f"},  {"foob", "666f6f62"},  {"fooba", "666f6f6261"},
                                    {"foobar", "666f6f626172"}};
  for (const auto& vector : vectors) {
    const std::u16string text = CefString(vector[1]).ToString16();
    EXPECT_EQ(text, Decoded(B(vector[0]), HEX));
    EXPECT_EQ(B(vector[0]), Encoded(text, HEX));
    EXPECT_EQ(B(vector[0]), Encoded(CefString(std::string(vector[1])).ToString16(), HEX));
  }
  // Digits come out in lower case, and each byte takes two, so the leading zero byte is kept as
  // "00".
  EXPECT_EQ(u"00abff", Decoded(B(std::string("\x00\xAB\xFF", 3)), HEX));
}

TEST(StringBytesDecode, GivesEachEncodingsCharacters) {
  // ASCII clears the top bit, so C3 A9 becomes 43 29, the text "C)", while BINARY keeps both
  // values and BUFFER decodes as UTF-8. A valid but cut-off sequence gives one U+FFFD for all its
  // bytes. C0 can start no sequence, and ED can't be followed by A0, so in those cases each byte
  // gets its own U+FFFD.
  struct Case {
    Bytes bytes;
    Encoding encoding;
    std::u16string text;
  } const cases[] = {
      {B("\xC3\xA9"), ASCII, u"C)"},
      {B("\xC3\xA9"), BINARY, u"\u00C3\u00A9"},
      {B("\xC3\xA9"), UTF8, u"\u00E9"},
      {B("\xC3\xA9"), BUFFER, u"\u00E9"},
      {B(std::string("\x80\x00", 2)), UCS2, u"\u0080"},
      {B(std::string("a\0b", 3)), UCS2, u"a"},  // an odd last byte is ignored
      {B("\xE2\x82" "A"), UTF8, u"\uFFFD" u"A"},      // truncated sequence: one replacement
      {B("\xF0\x9F\x98"), UTF8, u"\uFFFD"},
      {B("\xC0\xAF"), UTF8, u"\uFFFD\uFFFD"},          // overlong
      {B("\xED\xA0\x80"), UTF8, u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {B("\xF0\x9F\x98\x80"), UTF8, u"\U0001F600"},
      {B(""), BASE64, u""},
      {B("\xFB\xFF\xBF"), BASE64, u"+/+/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text, Decoded(c.bytes, c.encoding)) << c.encoding;
}

TEST(StringBytesDecode, Ucs2ReadsUnitsAtAnyAddress) {
  const Bytes bytes = B(std::string("\x00\x80\x00\x41\x20", 5));
  // The two calls start at neighbouring addresses, so one of them is odd whatever the vector's
  // alignment. From the second byte the pairs are 80 00 and 41 20, low byte first: U+0080 and
  // U+2041. From the first they are 00 80 and 00 41, and the fifth byte has no partner and is left
  // out.
  EXPECT_EQ(u"\u0080\u2041", DecodeUcs2(bytes.data() + 1, 4));
  EXPECT_EQ(u"\u8000\u4100", DecodeUcs2(bytes.data(), 5));
}

// Every encoder, every limit from 0 past the whole: the count is the whole
// size capped by the limit, the bytes are the whole result's first ones, and
// nothing past the limit changes.
TEST(StringBytesWrite, NeverWritesPastTheLimit) {
  const std::u16string texts[] = {
      u"", u"a", u"h\u00E9llo\u20AC\U0001F600", u"\xD800x\xDC00", u"0a1B2c", u"12z4",
      u"abc", u"Zm9v YmE=", u"Zm9vYmFy", u"-_\n+/Zg",
  };
  constexpr uint8_t kGuard = 0xEE;
  for (Encoding encoding : {ASCII, UTF8, BASE64, UCS2, BINARY, HEX, BUFFER}) {
    for (const std::u16string& text : texts) {
      // The unbounded result is the reference; each bounded write below must be a prefix of it.
      const Bytes whole = Encoded(text, encoding);
      ASSERT_EQ(whole.size(), EncodedSize(encoding, text.data(), text.size()));
      // The last limit is one more than the whole size, which checks that a writer with room to
      // spare stops at the end of its data.
      for (size_t limit = 0; limit <= whole.size() + 1; ++limit) {
        // The eight extra bytes catch a writer that stores in larger steps and overruns the limit
        // by a few bytes.
        Bytes out(limit + 8, kGuard);
        size_t written = WriteEncoded(encoding, text.data(), text.size(), out.data(), limit);
        const std::string where = CefString(text).ToString() + " as " + std::to_string(encoding) +
                                  " limit " + std::to_string(limit);
        ASSERT_EQ(std::min(limit, whole.size()), written) << where;
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + written, whole.begin())) << where;
        // Starts at written, not at limit, so a byte inside the limit that the count leaves out
        // must be unchanged too.
        for (size_t i = written; i < out.size(); ++i) ASSERT_EQ(kGuard, out[i]) << where;
      }
    }
  }
}

// Script strings of Latin-1 characters reach the encoders one byte a
// character: every encoding, limit and block must come out as from UTF-16.
TEST(StringBytesWrite, Latin1TextGivesTheBytesOfItsUtf16Form) {
  const std::u16string texts[] = {
      u"", u"a", u"h\u00E9llo\u00FF\u0080", u"0a1B2c", u"12z4", u"abc", u"Zm9v YmE=", u"-_\n+/Zg",
      u"Zm9v\u00FF\u00A0Ym E", u"\u00E9\u00E9\u00E9",
  };
  for (Encoding encoding : {ASCII, UTF8, BASE64, UCS2, BINARY, HEX, BUFFER}) {
    for (const std::u16string& text : texts) {
      // Narrowing loses nothing, because no text above has a unit beyond U+00FF. A byte can still
      // grow: E9 takes two bytes in UTF-8, so the encoders can't take the input length as the
      // output size.
      const Bytes latin1(text.begin(), text.end());
      const Bytes whole = Encoded(text, encoding);
      const std::string where = CefString(text).ToString() + " as " + std::to_string(encoding);
      ASSERT_EQ(whole.size(), EncodedSize(encoding, latin1.data(), latin1.size())) << where;
      // Checks the path that allocates its own block; the loop below checks the bounded writes
      // from the same bytes.
      CefRefPtr<ByteBlock> block = EncodeLatin1(encoding, latin1.data(), latin1.size());
      EXPECT_EQ(whole, Bytes(block->data(), block->data() + block->size())) << where;
      for (size_t limit = 0; limit <= whole.size() + 1; ++limit) {
        Bytes out(limit + 4, 0xEE);
        const size_t written = WriteEncoded(encoding, latin1.data(), latin1.size(), out.data(), limit);
        ASSERT_EQ(std::min(limit, whole.size()), written) << where << " limit " << limit;
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + written, whole.begin())) << where;
        for (size_t i = written; i < out.size(); ++i) ASSERT_EQ(0xEE, out[i]) << where;
      }
    }
  }
}

// HEX and BASE64 text written one byte a character is the UTF-16 text's.
TEST(StringBytesDecode, AsciiTextMatchesTheUtf16Decoders) {
  const Bytes inputs[] = {B(""), B("f"), B("fo"), B("foobar"), B("\xFB\xFF\xBF\x00\x80")};
  for (Encoding encoding : {HEX, BASE64}) {
    for (const Bytes& bytes : inputs) {
      const std::u16string text = Decoded(bytes, encoding);
      // One byte more than the bound, kept as a guard: the decoder gets no limit, so callers rely
      // on the bound for the size of their buffer.
      Bytes out(DecodedLengthBound(encoding, bytes.size()) + 1, 0xEE);
      ASSERT_EQ(text.size(), DecodeToAscii(encoding, bytes.data(), bytes.size(), out.data()));
      // Compares everything up to the guard, so the bound must be exact for these two encodings,
      // not just large enough. For "fo" both give 4 characters; for "f" HEX gives 2 and BASE64
      // gives 4.
      EXPECT_EQ(Bytes(text.begin(), text.end()), Bytes(out.begin(), out.end() - 1)) << encoding;
      EXPECT_EQ(0xEE, out.back());
    }
  }
}

// Hex text read a slice at a time gives Encode's bytes, wherever the text
// ends or stops being hexadecimal (a bad pair inside or at the start of a
// later slice, an odd last digit).
TEST(StringBytesEncode, HexInSlicesMatchesTheWholeText) {
  std::u16string digits;
  // The pattern repeats every 22 digits, and 16384 leaves a remainder of 16, so a piece read from
  // the wrong multiple of 16384 would show different digits.
  for (size_t i = 0; i < 40000; ++i) digits += u"0123456789abcdefABCDEF"[i % 22];
  // The cuts near 16384 put the end or the bad pair on either side of that position. 16385 digits
  // give 8192 bytes and drop the last digit. A z after 16383 digits spoils the pair that starts at
  // 16382, leaving 8191 bytes, while "zz" after 16384 leaves 8192. The valid digits that follow a
  // bad pair must not be picked up again.
  const std::u16string texts[] = {
      u"", u"a", u"ab", u"abc", u"zz12", digits, digits.substr(0, 16384), digits.substr(0, 16385),
      digits.substr(0, 16383) + u"z" + digits, digits.substr(0, 16384) + u"zz" + digits,
      digits.substr(0, 33001),
  };
  for (const std::u16string& text : texts) {
    const Bytes latin1(text.begin(), text.end());
    // Stands in for a string that can only be read piece by piece: it copies count characters from
    // start into out.
    CefRefPtr<ByteBlock> block = EncodeHexInSlices(latin1.size(), [&](size_t start, size_t count, uint8_t* out) {
      // A fatal assertion returns only from this lambda, which is why the lambda must return void;
      // it also keeps the copy below from reading past the text.
      ASSERT_LE(start + count, latin1.size());
      std::copy(latin1.begin() + start, latin1.begin() + start + count, out);
    });
    EXPECT_EQ(Encoded(text, HEX), Bytes(block->data(), block->data() + block->size())) << text.size();
  }
}

TEST(StringBytesWrite, Ucs2CutAtAnOddLimitKeepsTheLowByte) {
  uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  // The limit of 3 holds the unit 0x0061 and the first half of 0x0062. The low byte 0x62 is
  // written and counted, and the fourth byte keeps its guard value.
  EXPECT_EQ(3u, WriteUcs2(u"ab", 2, out, 3));
  EXPECT_EQ(Bytes({0x61, 0x00, 0x62, 0xEE}), Bytes(out, out + 4));
}

TEST(StringBytesDecode, LengthBoundsHoldForEveryDecoder) {
  // These 14 bytes mix a three-byte and a four-byte sequence, seven plain characters' worth of
  // variety aside, with an invalid last byte. As UTF-8 they give 1 + 2 + 6 + 1 = 10 units, as UCS2
  // 7 and as HEX 28.
  const Bytes bytes = B("\xE2\x82\xAC\xF0\x9F\x98\x80 plain\xFF");
  for (Encoding encoding : {ASCII, UTF8, BASE64, UCS2, BINARY, HEX})
    EXPECT_GE(DecodedLengthBound(encoding, bytes.size()), Decoded(bytes, encoding).size()) << encoding;
}

}  // namespace
