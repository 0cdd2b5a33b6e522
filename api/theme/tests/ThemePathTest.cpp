// Where a theme's picture names point, for stored Windows and Linux names.
#include "helvar/api/ThemePath.h"

#include <gtest/gtest.h>

namespace {

// Compares the exact text of each result; no file needs to exist.
TEST(ThemeBase, ThemePathsResolveAgainstTheFolderUnlessAbsolute) {
  struct Row {
    const char* name;
    const char* folder;
    const char* expected;
  };
  // "C:a.png" counts as relative because no separator follows its colon, and ":\a.png" because
  // nothing precedes it. Absolute names keep their backslashes, while relative ones get "/". An
  // empty name yields the folder with a "/" at its end.
  const Row rows[] = {
      {"/usr/share/a.png", "/theme", "/usr/share/a.png"},
      {"C:\\Icons\\a.png", "/theme", "C:\\Icons\\a.png"},
      {"C:/Icons/a.png", "/theme", "C:/Icons/a.png"},
      {"C:a.png", "/theme", "/theme/C:a.png"},
      {":\\a.png", "/theme", "/theme/:/a.png"},
      {"Icons\\Apps\\a.png", "/theme", "/theme/Icons/Apps/a.png"},
      {"Icons/a.png", "/theme/", "/theme/Icons/a.png"},
      {"a.png", "/theme", "/theme/a.png"},
      {"Icons\\a.png", "", "Icons/a.png"},
      {"a.png", "", "a.png"},
      {"", "/theme", "/theme/"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Helvar::UI::ResolveThemePath(row.name, row.folder), row.expected)
        << "name \"" << row.name << "\" in folder \"" << row.folder << "\"";
}

}  // namespace
