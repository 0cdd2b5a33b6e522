/*
 * Feeds a table of formats through RewriteWideFormat and compares the resulting text, without
 * printing any arguments. One output string serves all rows, so text left over from the row before
 * would also make a row fail.
 */
#include "WideFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WideFormatTest, WindowsConversionsBecomeGlibcConversions) {
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } table[] = {
      {L"plain", L"plain"},
      {L"%s::~%s() called.", L"%ls::~%ls() called."},
      {L"%c%C", L"%lc%c"},
      {L"%S and %hs", L"%s and %s"},
      {L"%ls %lc kept", L"%ls %lc kept"},
      {L"%ws", L"%ls"},
      {L"%-10.3s|%*s", L"%-10.3ls|%*ls"},
      {L"%p", L"%016lX"},
      {L"%#p", L"%016lX"},
      {L"100%% %d %ld %lld %u %x %08X %.2f %g", L"100%% %d %ld %lld %u %x %08X %.2f %g"},
      {L"%1$s %2$d", L"%1$ls %2$d"},
      {L"trailing %", L"trailing %"},
      {L"", L""},
  };
  std::wstring out;
  for (const auto& row : table) {
    Helvar::RewriteWideFormat(row.in, out);
    // The narrowed copy only labels a failure; the formats in the table are ASCII, so it loses
    // nothing.
    EXPECT_EQ(out, row.out) << std::string(row.in, row.in + std::wcslen(row.in));
  }
  Helvar::RewriteWideFormat(nullptr, out);
  EXPECT_EQ(out, L"");
}

}  // namespace
