/*
 * Checks ToXmlText with a table of wide strings and with one that holds a NUL.
 */
#include "XmlText.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlTextTest, ForbiddenCharactersBecomeReplacementCharacters) {
  // Literals are split before the letter b, a hex digit that the escape would otherwise swallow.
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } table[] = {
      {L"plain", L"plain"},
      {L"tab\tnl\ncr\r", L"tab\tnl\ncr\r"},
      {L"\x01\x08\x0b\x0c\x0e\x1f", L"\xfffd\xfffd\xfffd\xfffd\xfffd\xfffd"},
      {L"a\xfffe\xffff" L"b", L"a\xfffd\xfffd" L"b"},
      {L"\U0001F600\xfffd\xd7ff\xe000", L"\U0001F600\xfffd\xd7ff\xe000"},
      {L"lone \xd800 surrogate", L"lone \xfffd surrogate"},
  };
  for (const auto& row : table) EXPECT_EQ(Helvar::ToXmlText(row.in), wxString(row.out));
  const wchar_t with_nul[] = {L'a', 0, L'b'};
  // The length is passed because the NUL would end the string early.
  EXPECT_EQ(Helvar::ToXmlText(wxString(with_nul, 3)), wxString(L"a\xfffd" L"b"));
}

}  // namespace
