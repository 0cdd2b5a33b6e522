// A translated format is used only when it reads the same arguments as
// its msgid.
#include <gtest/gtest.h>
#include <wx/init.h>

#include "api/menu/tests/TestCatalog.h"
#include "helvar/api/FormatTranslation.h"

namespace Helvar {
namespace {

// Flags, width and precision are dropped, as they read no argument, while a length such as l stays
// because it changes the type read. A * stays too, since it takes an int of its own, and %%
// vanishes. A lone % at the end gives %!, so it is not taken for a format without arguments.
TEST(FormatTranslationTest, ConversionsTable) {
  const struct {
    const char* format;
    const char* conversions;
  } cases[] = {
      {"Execute item [ %s ] ?", "%s"},
      {"100%% sure: %s", "%s"},
      {"%-5s|%08.3f|%ld", "%s%f%ld"},
      {"%*d and %.*s", "%*d%*s"},
      {"%2$s %1$s", "%2$s%1$s"},
      {"no conversions", ""},
      {"trailing %", "%!"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(FormatConversions(row.format), row.conversions) << row.format;
  }
}

// The msgid comes back unless both conversion lists agree: %d against %s would make printf take an
// integer for a pointer, while one %s on each side lets the translation through.
TEST(FormatTranslationTest, ATranslationWithOtherConversionsFallsBackToTheMsgid) {
  wxInitializer wx;
  test::TestCatalog catalog("ui",
                            "msgid \"Execute item [ %s ] ?\"\nmsgstr \"%s %s\"\n\n"
                            "msgid \"Run %s ?\"\nmsgstr \"Lancer %s ?\"\n\n"
                            "msgid \"Count %d\"\nmsgstr \"Compte %s\"\n");
  EXPECT_EQ(FormatTranslation("Execute item [ %s ] ?"), "Execute item [ %s ] ?") << "two arguments for one";
  EXPECT_EQ(FormatTranslation("Count %d"), "Count %d") << "a string read from an integer";
  EXPECT_EQ(FormatTranslation("Run %s ?"), "Lancer %s ?");
  EXPECT_EQ(FormatTranslation("Run %s ?", "ui"), "Lancer %s ?");
  EXPECT_EQ(FormatTranslation("Run %s ?", "other"), "Run %s ?") << "another domain";
  EXPECT_EQ(FormatTranslation("Not in the catalog %s"), "Not in the catalog %s");
}

}  // namespace
}  // namespace Helvar
