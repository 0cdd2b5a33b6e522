/*
 * Checks the logger's lines by pointing standard output at a file, logging through Message or
 * wxWidgets, and comparing the captured lines as UTF-8 bytes. The level on Log::INSTANCE is shared
 * by the whole process, so the fixtures raise it before their tests and set it to ERROR
 * afterwards. The bridge fixture builds on the line fixture and installs and removes the redirect
 * around its tests. A capture has to exist before the first message, and reading its lines ends
 * it.
 */
#include <gtest/gtest.h>
#include <wx/log.h>

#include <regex>
#include <string>
#include <vector>

#include "LogRedirect.h"
#include "StdoutCapture.h"
#include "helvar/Log.h"

namespace {

using Helvar::Log;
namespace LOG = Helvar::LOG;

// A letter in brackets, a tag without '>' and a text that may be empty; '?' stands for a level
// outside the five.
const std::regex kLineShape(R"(^\[[EWIDV?]\] <[^>]*> : .*$)");

class LogLineTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::INSTANCE.SetLogLevel(LOG::VERBOSE); }
  void TearDown() override { Log::INSTANCE.SetLogLevel(LOG::ERROR); }
};

TEST_F(LogLineTest, LinesHaveTheLetterTagMessageShape) {
  StdoutCapture capture;
  Log::INSTANCE.Message(LOG::ERROR, Log::TAG_CORE, L"Helvar not initialized.");
  Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE, L"%d of %s", 3, L"seven");
  Log::INSTANCE.Message(LOG::INFORMATION, L"Tag", L"");
  Log::INSTANCE.Message(LOG::DEBUG, L"x", L"100%% sure");
  Log::INSTANCE.Message(LOG::VERBOSE, L"y", L"%ls and %lc", L"wide", L'w');
  const std::vector<std::string> lines = capture.Lines();
  const std::vector<std::string> expected = {
      "[E] <Helvar> : Helvar not initialized.", "[W] <Helvar> : 3 of seven", "[I] <Tag> : ",
      "[D] <x> : 100% sure", "[V] <y> : wide and w"};
  EXPECT_EQ(lines, expected);
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, kLineShape)) << line;
}

TEST_F(LogLineTest, LevelDecidesWhichLinesAreWritten) {
  // Level -1 is not one of the five and is written with "?".
  const std::vector<int> written_levels = {-1, 0, 1, 2, 3, 4, 5};
  const std::string letters = "?EWIDV?";
  // A line passes when its level is not above the set one: with the level at 2, the lines for -1
  // to 2 are expected and those for 3 to 5 are not.
  for (int set = 0; set <= 4; ++set) {
    Log::INSTANCE.SetLogLevel(static_cast<LOG::LEVEL>(set));
    StdoutCapture capture;
    for (int level : written_levels)
      Log::INSTANCE.Message(static_cast<LOG::LEVEL>(level), L"t", L"level %d", level);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < written_levels.size(); ++i) {
      if (written_levels[i] <= set)
        expected.push_back(std::string("[") + letters[i] + "] <t> : level " + std::to_string(written_levels[i]));
    }
    EXPECT_EQ(capture.Lines(), expected) << "level set to " << set;
  }
}

TEST_F(LogLineTest, WindowsStyleFormatsGiveTheWholeArguments) {
  StdoutCapture capture;
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"Launcher", L"Launcher");
  // Each argument has to match the rewritten conversion: %S and %hs take char strings, %c a
  // wchar_t and %C a char. U+00E9 comes out as the two bytes C3 A9.
  Log::INSTANCE.Message(LOG::INFORMATION, L"t", L"%S|%hs|%c|%C", "narrow", "hs", L'\u00e9', 'n');
  Log::INSTANCE.Message(LOG::INFORMATION, L"t", L"at %p", reinterpret_cast<void*>(0xabcdef12));
  // Width and the minus flag survive the rewrite to %ls: "ab" is padded on the left to five
  // characters, "cd" on the right to four.
  Log::INSTANCE.Message(LOG::INFORMATION, L"t", L"[%5s][%-4s]", L"ab", L"cd");
  const std::vector<std::string> expected = {
      "[V] <__DESTRUCTOR__> : Launcher::~Launcher() called.", "[I] <t> : narrow|hs|\xC3\xA9|n",
      "[I] <t> : at 00000000ABCDEF12", "[I] <t> : [   ab][cd  ]"};
  EXPECT_EQ(capture.Lines(), expected);
}

TEST_F(LogLineTest, TextIsWrittenAsUtf8WhateverTheLocale) {
  StdoutCapture capture;
  Log::INSTANCE.Message(LOG::INFORMATION, L"\u00fc", L"%s", L"a\u20ac\U0001F600");
  // A lone surrogate is not a character: it becomes U+FFFD instead of cutting the line.
  const wchar_t broken[] = {L'x', static_cast<wchar_t>(0xD800), L'y', 0};
  Log::INSTANCE.Message(LOG::INFORMATION, L"t", L"%s", broken);
  const std::vector<std::string> expected = {"[I] <\xC3\xBC> : a\xE2\x82\xAC\xF0\x9F\x98\x80",
                                             "[I] <t> : x\xEF\xBF\xBDy"};
  EXPECT_EQ(capture.Lines(), expected);
}

TEST_F(LogLineTest, LongMessagesAreWrittenWhole) {
  // From a buffer of 512 characters MessageV grows by four through 2048, 8192 and 32768 to 131072,
  // which holds the 100001 characters and the terminator.
  const std::wstring long_text(100000, L'z');
  StdoutCapture capture;
  Log::INSTANCE.Message(LOG::INFORMATION, L"t", L"%s.", long_text.c_str());
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{"[I] <t> : " + std::string(100000, 'z') + "."});
}

TEST_F(LogLineTest, ArgumentsThatDoNotFormatLeaveTheFormatText) {
  StdoutCapture capture;
  // In the C locale a narrow string with a byte above 0x7F does not convert.
  Log::INSTANCE.Message(LOG::WARNING, L"t", L"bad %S here", "\xff\xfe");
  // A second message shows that the failed conversion does not carry over to later lines.
  Log::INSTANCE.Message(LOG::WARNING, L"t", L"next %d", 1);
  const std::vector<std::string> expected = {"[W] <t> : bad %S here", "[W] <t> : next 1"};
  EXPECT_EQ(capture.Lines(), expected);
}

class LogBridgeTest : public LogLineTest {
 protected:
  void SetUp() override {
    LogLineTest::SetUp();
    // Read before Initial replaces the target, so TearDown can check that Cleanup puts the same
    // one back.
    previous_ = wxLog::GetActiveTarget();
    ASSERT_TRUE(Log::Initial(LOG::VERBOSE));
  }
  void TearDown() override {
    EXPECT_TRUE(Log::Cleanup());
    EXPECT_EQ(Log::REDIRECT, nullptr);
    EXPECT_EQ(wxLog::GetActiveTarget(), previous_);
    LogLineTest::TearDown();
  }
  wxLog* previous_ = nullptr;
};

TEST_F(LogBridgeTest, WxMessagesAreWrittenVerbatimWithTheWxTag) {
  EXPECT_EQ(wxLog::GetActiveTarget(), Log::REDIRECT);
  StdoutCapture capture;
  wxLogWarning("%s", "100% done");
  // The argument holds conversions of its own; they come out as text because the bridge does not
  // format the message again.
  wxLogError("%s", "%s %d %n");
  // Lets wxWidgets pass on anything it still holds back before the lines are read.
  wxLog::FlushActive();
  const std::vector<std::string> expected = {"[W] <wx> : 100% done", "[E] <wx> : %s %d %n"};
  EXPECT_EQ(capture.Lines(), expected);
}

TEST_F(LogBridgeTest, WxMessagesFollowTheLevel) {
  Log::INSTANCE.SetLogLevel(LOG::WARNING);
  StdoutCapture capture;
  // This goes out as wxLOG_Message, which maps to VERBOSE and is filtered out at WARNING.
  wxLogMessage("message is verbose");
  wxLogWarning("warning stays");
  wxLog::FlushActive();
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{"[W] <wx> : warning stays"});
}

TEST(LogRedirectTest, WxLevelsMapToLoggerLevels) {
  // Message, Status, Trace, Progress and user-defined levels have no case of their own in MapLevel
  // and fall to its default, VERBOSE.
  const struct {
    wxLogLevel wx;
    LOG::LEVEL expected;
  } table[] = {{wxLOG_FatalError, LOG::ERROR}, {wxLOG_Error, LOG::ERROR},     {wxLOG_Warning, LOG::WARNING},
               {wxLOG_Message, LOG::VERBOSE},  {wxLOG_Status, LOG::VERBOSE},  {wxLOG_Info, LOG::INFORMATION},
               {wxLOG_Debug, LOG::DEBUG},      {wxLOG_Trace, LOG::VERBOSE},   {wxLOG_Progress, LOG::VERBOSE},
               {wxLOG_User + 3, LOG::VERBOSE}};
  for (const auto& row : table) EXPECT_EQ(Helvar::LogRedirect::MapLevel(row.wx), row.expected) << row.wx;
}

TEST(LogInstanceTest, CopyAssignmentCopiesTheLevel) {
  Helvar::Log other;
  EXPECT_EQ(other.GetLogLevel(), LOG::ERROR);
  other.SetLogLevel(LOG::DEBUG);
  Helvar::Log copy;
  copy = other;
  EXPECT_EQ(copy.GetLogLevel(), LOG::DEBUG);
  EXPECT_EQ(&Log::GetInstance(), &Log::INSTANCE);
}

}  // namespace
