// Filters made case-insensitive: patterns change, labels never do.
#include <gtest/gtest.h>

#include "helvar/dialogs/Prompts.h"

namespace Helvar {
namespace {

// Without a '|' the whole input is a pattern; with one, only the odd parts change. In
// "x[ab]_1.png" the x becomes [xX], the ready-made set [ab] passes through, and '_', '1' and '.'
// stay because they have no case.
TEST(Wildcard, PatternLettersMatchEitherCase) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"*.HLV", "*.[hH][lL][vV]"},
      {"Helvar Package (*.HLV)|*.HLV", "Helvar Package (*.HLV)|*.[hH][lL][vV]"},
      {"Programs (*.EXE;*.BAT)|*.EXE;*.BAT|All files (*)|*",
       "Programs (*.EXE;*.BAT)|*.[eE][xX][eE];*.[bB][aA][tT]|All files (*)|*"},
      {"*.*", "*.*"},
      {"*.xml.preset", "*.[xX][mM][lL].[pP][rR][eE][sS][eE][tT]"},
      {"x[ab]_1.png", "[xX][ab]_1.[pP][nN][gG]"},
      {"Bilder|*.jpg", "Bilder|*.[jJ][pP][gG]"},
      {"", ""},
  };
  // Streaming the input names the failing row, and EXPECT_EQ lets the remaining rows run.
  for (const auto& c : cases) EXPECT_EQ(CaseInsensitiveWildcard(wxString::FromUTF8(c.in)), c.out) << c.in;
}

}  // namespace
}  // namespace Helvar
