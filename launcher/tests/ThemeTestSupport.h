#pragma once
// The theme tests' surroundings: a program folder of their own with the
// shipped pictures, the theme made through its object wrapper, a driven
// animation clock and a sound manager that records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <wx/string.h>

#include "helvar/ui/TimerListener.h"
#include "launcher/theme/Theme.h"
#include "platform/files/tests/TempFolder.h"
#include "ui/widgets/tests/Recorders.h"

namespace zaq {
namespace test {

// A fresh folder with a copy of the build's "Images" tree; removed at the
// end.
class ThemeFolder {
 public:
  ThemeFolder();
  const std::string& Path() const { return path_; }
  wxString WxPath() const { return wxString::FromUTF8(path_); }
  void Remove(const std::string& relative);

 private:
  TempFolder root_;
  std::string path_;
};

// Starts the font engine with the program folder's fonts before the first
// test of the binary counts the live objects: every canvas made from then on
// draws as the program's do.
class ProgramFonts : public ::testing::Environment {
 public:
  void SetUp() override;
};

// A theme of `folder` with one reference (the caller's), as the object
// manager would make it.
Theme* MakeTheme(const wxString& folder);

// The animators run on a clock the test sets; windows are freed at idle.
class ThemeFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // One animation tick at `elapsed` ms after the clock's start.
  void At(std::uint32_t elapsed);

  Helvar::UI::CountingSounds sounds;
  Helvar::UI::AnimatorTimer* timer_ = nullptr;
  std::int32_t objects_ = 0;
  std::int32_t uiObjects_ = 0;
};

// As ThemeFixture, with a theme of a folder of its own made current (it
// built a launcher menu from an empty layout: only "Settings").
class CurrentThemeFixture : public ThemeFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  ThemeFolder folder_;
  Theme* theme_ = nullptr;
};

}  // namespace test
}  // namespace zaq
