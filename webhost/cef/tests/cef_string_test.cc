// UTF-8/UTF-16 conversions, the URL helpers and the command line.
#include "cef/cef_command_line.h"
#include "cef/cef_parser.h"
#include "cef/cef_string.h"

#include <gtest/gtest.h>

namespace {

TEST(CefStringConversion, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
  // The function returns whether the input was well formed, but fills the output either way, so
  // each case states both.
  struct Case {
    std::string in;
    std::u16string out;
    bool clean;
  };
  // The last row passes explicit lengths because a constructor that takes only a char pointer
  // would stop at the embedded NUL and test just "a".
  const Case cases[] = {
      {"plain", u"plain", true},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600", true},
      {"a\x80z", u"a\uFFFDz", false},                     // lone continuation byte
      {"\xE2\x82z", u"\uFFFDz", false},                   // truncated 3-byte sequence: one U+FFFD
      {"\xF0\x9F\x98", u"\uFFFD", false},                 // truncated at the end
      {"\xC0\xAF", u"\uFFFD\uFFFD", false},               // overlong lead: each byte alone
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},     // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},  // above U+10FFFF
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
  };
  for (const Case& c : cases) {
    std::u16string out;
    EXPECT_EQ(c.clean, cef_string_utf8_to_utf16(c.in.data(), c.in.size(), &out)) << c.in;
    EXPECT_EQ(c.out, out) << c.in;
  }
}

TEST(CefStringConversion, LoneSurrogatesBecomeTheReplacementCharacter) {
  // The literals are split because a hex escape swallows every hex digit after it: "\xD800b" would
  // be read as one number. U+1F600 is a proper surrogate pair and must survive as four bytes.
  const std::u16string in = u"a\xD800" u"b\xDC00\U0001F600";
  std::string out;
  EXPECT_FALSE(cef_string_utf16_to_utf8(in.data(), in.size(), &out));
  EXPECT_EQ("a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xF0\x9F\x98\x80", out);
  EXPECT_EQ("\xC3\xA9", CefString(u"\u00E9").ToString());
}

TEST(CefParser, SplitsUrls) {
  CefURLParts parts;
  // The path keeps its leading slash, the drive letter and the escape undecoded; '?' and '#'
  // belong to no part.
  ASSERT_TRUE(CefParseURL("file:///C:/Pages/My%20Page.html?x=1#top", parts));
  EXPECT_EQ("file", parts.scheme.ToString());
  EXPECT_EQ("/C:/Pages/My%20Page.html", parts.path.ToString());
  EXPECT_EQ("x=1", parts.query.ToString());
  // The same parts object is filled again, so values from the file URL must be overwritten.
  ASSERT_TRUE(CefParseURL("http://user:pw@example.org:8080/a/b", parts));
  EXPECT_EQ("example.org", parts.host.ToString());
  EXPECT_EQ("8080", parts.port.ToString());
  EXPECT_EQ("user", parts.username.ToString());
  EXPECT_EQ("/a/b", parts.path.ToString());
  EXPECT_FALSE(CefParseURL("no scheme here", parts));
  // A scheme has to begin with a letter, so the leading digit is refused.
  EXPECT_FALSE(CefParseURL("1http://x/", parts));
}

TEST(CefParser, DecodesEscapesButNeverControlCharacters) {
  struct Case {
    const char* in;
    cef_uri_unescape_rule_t rule;
    const char* out;
  };
  // The rule picks which escapes are decoded: %20 needs UU_SPACES, while %2F and %23 need
  // UU_URL_SPECIAL_CHARS. Malformed escapes such as %zz and a cut-off %4 stay as text. %FF decodes
  // to a byte that is not valid UTF-8 and so ends as U+FFFD.
  const Case cases[] = {
      {"/My%20Page.html", UU_SPACES, "/My Page.html"},
      {"/My%20Page.html", UU_NORMAL, "/My%20Page.html"},
      {"/a%00b%1Fc%7F", UU_SPACES, "/a%00b%1Fc%7F"},
      {"/caf%C3%A9", UU_SPACES, "/caf\xC3\xA9"},
      {"/a%2Fb%23", UU_SPACES, "/a%2Fb%23"},
      {"/a%2Fb%23", UU_URL_SPECIAL_CHARS, "/a/b#"},
      {"/bad%zz%4", UU_SPACES, "/bad%zz%4"},
      {"/x%FF", UU_SPACES, "/x\xEF\xBF\xBD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.out, CefURIDecode(c.in, true, c.rule).ToString()) << c.in;
}

TEST(CefParser, Base64RoundTripsAndRefusesGarbage) {
  // These 17 bytes make five groups of three and one of two, hence the single '='. The final 0xFF
  // byte brings the '/' of the alphabet into the output.
  const std::string data = "any carnal pleas\xFF";
  CefString encoded = CefBase64Encode(data.data(), data.size());
  EXPECT_EQ("YW55IGNhcm5hbCBwbGVhc/8=", encoded.ToString());
  std::vector<uint8_t> decoded;
  ASSERT_TRUE(CefBase64Decode(encoded, decoded));
  EXPECT_EQ(data, std::string(decoded.begin(), decoded.end()));
  // In turn: a length that is no multiple of four, data after padding, a character outside the
  // alphabet, and padding at the start.
  for (const char* bad : {"YW5", "YW=5", "Y!==", "=AAA"}) {
    EXPECT_FALSE(CefBase64Decode(bad, decoded)) << bad;
    // The vector held the earlier result, so being empty shows that a failed decode clears it.
    EXPECT_TRUE(decoded.empty());
  }
}

TEST(CefCommandLineTest, ParsesSwitchesAndArguments) {
  // The repeated --url shows that the last value wins. A bare "--" ends the switches and is itself
  // dropped, so what follows it is an argument despite its dashes.
  const char* argv[] = {"/opt/webhost", "--type=renderer", "--url=file:///a", "page",
                        "--url=file:///b", "--flag", "--", "--not-a-switch"};
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromArgv(8, argv);
  EXPECT_EQ("/opt/webhost", command_line->GetProgram().ToString());
  EXPECT_EQ("renderer", command_line->GetSwitchValue("type").ToString());
  EXPECT_EQ("file:///b", command_line->GetSwitchValue("url").ToString());
  EXPECT_TRUE(command_line->HasSwitch("flag"));
  CefCommandLine::ArgumentList arguments;
  command_line->GetArguments(arguments);
  ASSERT_EQ(2u, arguments.size());
  EXPECT_EQ("page", arguments[0].ToString());
  EXPECT_EQ("--not-a-switch", arguments[1].ToString());
  CefRefPtr<CefCommandLine> copy = command_line->Copy();
  // Changing the copy must leave the original's program alone.
  copy->SetProgram("/other");
  EXPECT_EQ("/opt/webhost", command_line->GetProgram().ToString());
  EXPECT_EQ("renderer", copy->GetSwitchValue("type").ToString());
}

}  // namespace
