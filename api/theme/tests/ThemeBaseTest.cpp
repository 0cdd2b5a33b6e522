// A theme's pictures loaded from a real folder at several display scales.
#include "helvar/api/ThemeBase.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "helvar/Resources.h"

namespace {

using Helvar::UI::Bitmap;
using Helvar::UI::Size;

// Every ITheme operation is the theme's; none is used here.
class Theme : public Helvar::UI::ThemeBase {
 public:
  using ThemeBase::ThemeBase;
  HLVRESULT QueryInterface(const Helvar::UID&, void**) override { return Helvar::E_NOTIMPL; }
  // The tests build their themes on the stack, so the count is a constant and Release destroys
  // nothing.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  HLVRESULT GetPreview(const Size&, wxBitmap&) override { return Helvar::E_NOTIMPL; }
  Helvar::UI::Window* CreateMessageBox(Helvar::UI::Window*, const wchar_t*, const wchar_t*, std::int32_t) override {
    return nullptr;
  }
  HLVRESULT CreateLauncher(wxXmlNode*) override { return Helvar::E_NOTIMPL; }
  HLVRESULT SaveLauncher(wxXmlNode*, Helvar::ThemeManager*) override { return Helvar::E_NOTIMPL; }
  HLVRESULT ShowLauncher(Helvar::UI::Window*, const Helvar::UI::Rect&, Helvar::UI::Point&) override {
    return Helvar::E_NOTIMPL;
  }
  HLVRESULT HideLauncher() override { return Helvar::E_NOTIMPL; }
};

// Gives each test a new folder on disk with an empty Images folder inside, and takes both away
// afterwards. The tests share the process-wide display scale and, in one case, the working
// directory, so whatever a test changes there has to be put back before the next one runs.
class ThemeBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler list belongs to the process, so it is filled once and found ready by later
    // tests. WritePng and the loads both need the PNG handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    // CreateTempFileName reserves its unique name by creating a file, which must go before a
    // folder can take the same name.
    folder_ = wxFileName::CreateTempFileName("hlv-theme-");
    wxRemoveFile(folder_);
    ASSERT_TRUE(wxMkdir(folder_));
    ASSERT_TRUE(wxMkdir(folder_ + "/Images"));
  }
  void TearDown() override {
    // Also undoes the scale of a test that an ASSERT ended halfway, so the next test starts at
    // 1.0.
    HLV_FACTOR_SCALE = 1.0;
    wxFileName::Rmdir(folder_, wxPATH_RMDIR_RECURSIVE);
  }
  // Writes a picture of one plain colour, because the tests look only at its size. The name is
  // relative to folder_, and its subfolder must exist already.
  void WritePng(const wxString& name, int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 10, 200, 30);
    ASSERT_TRUE(image.SaveFile(folder_ + "/" + name, wxBITMAP_TYPE_PNG));
  }

  wxString folder_;
};

TEST_F(ThemeBaseTest, TheFolderAndA1x1PlaceholderAreKept) {
  Theme theme(folder_);
  EXPECT_EQ(theme.GetPath(), folder_);
  ASSERT_TRUE(theme.GetEmptyBitmap().IsOk());
  EXPECT_EQ(theme.GetEmptyBitmap().GetSize(), (Size{1, 1}));
  EXPECT_EQ(theme.GetEmptyBitmap().GetPixels()[0], 0u);
}

// Each row gives the display scale, the size asked for and the size expected. A size of 0x0 means
// no fitting.
TEST_F(ThemeBaseTest, PicturesAreScaledForTheDisplayAndFittedIntoTheSize) {
  struct Row {
    const char* name;
    double factor;
    Size size;
    Size expected;
  };
  WritePng("Images/wide.png", 200, 100);
  WritePng("Images/small.png", 20, 10);
  // The scale is applied first, then the picture is shrunk to fit with its proportions kept. For
  // 200x100 into 64x64 the width decides: 64/200 = 0.32 gives 64x32. Into 300x40 the height
  // decides: 40/100 = 0.4 gives 80x40. A picture that already fits is not enlarged: 20x10 stays as
  // it is, and at scale 2.0 its 40x20 still fits 64x64.
  const Row rows[] = {
      {"Images\\wide.png", 1.0, {0, 0}, {200, 100}},  {"Images/wide.png", 2.0, {0, 0}, {400, 200}},
      {"Images/wide.png", 1.0, {64, 64}, {64, 32}},    {"Images/wide.png", 1.0, {300, 40}, {80, 40}},
      {"Images/small.png", 1.0, {64, 64}, {20, 10}},  {"Images/small.png", 2.0, {64, 64}, {40, 20}},
  };
  // One theme serves all the rows, so a result kept from an earlier scale or size would show up as
  // a wrong size in a later row.
  Theme theme(folder_);
  for (const Row& row : rows) {
    HLV_FACTOR_SCALE = row.factor;
    Bitmap out;
    ASSERT_TRUE(theme.LoadBitmap(row.name, row.size, out)) << row.name;
    EXPECT_EQ(out.GetSize(), row.expected) << row.name << " at " << row.factor << " into " << row.size.width
                                           << "x" << row.size.height << " gave " << out.GetWidth() << "x"
                                           << out.GetHeight();
  }
  // An absolute name ignores the theme folder.
  Theme elsewhere("/nonexistent-theme");
  // The folder of this theme does not exist, so the load can succeed only through the absolute
  // name.
  Bitmap out;
  EXPECT_TRUE(elsewhere.LoadBitmap(folder_ + "/Images/small.png", Size{0, 0}, out));
}

TEST_F(ThemeBaseTest, AMissingOrBrokenPictureLeavesTheCallersBitmapAsItWas) {
  // The temporary file object closes at the end of the statement, so the bytes are on disk before
  // the theme reads them.
  wxFFile(folder_ + "/broken.png", "wb").Write(wxString("not a picture"));
  Theme theme(folder_);
  for (const char* name : {"missing.png", "broken.png"}) {
    // The bitmap starts out sharing the placeholder's pixels, so SharesWith shows afterwards
    // whether a failed load replaced it.
    Bitmap out = theme.GetEmptyBitmap();
    EXPECT_FALSE(theme.LoadBitmap(name, Size{0, 0}, out)) << name;
    EXPECT_TRUE(out.SharesWith(theme.GetEmptyBitmap())) << name;
  }
}

TEST_F(ThemeBaseTest, WithAnEmptyThemePathANameIsRelativeToTheCurrentFolder) {
  WritePng("Images/small.png", 20, 10);
  const wxString previous = wxGetCwd();
  ASSERT_TRUE(wxSetWorkingDirectory(folder_));
  Theme theme("");
  Bitmap out;
  // The result is only stored here. An ASSERT at this point would leave the test before the
  // working directory is restored, and TearDown would then remove the folder the process stands
  // in.
  const bool loaded = theme.LoadBitmap("Images\\small.png", Size{0, 0}, out);
  wxSetWorkingDirectory(previous);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(out.GetSize(), (Size{20, 10}));
}

TEST_F(ThemeBaseTest, APictureLoadedAgainSharesItsPixelsUntilItsFileChanges) {
  WritePng("Images/small.png", 20, 10);
  Theme theme(folder_);
  Bitmap first, again, fitted, changed;
  ASSERT_TRUE(theme.LoadBitmap("Images/small.png", Size{0, 0}, first));
  // The other separator leads to the same file, so both spellings must end in the same pixels.
  ASSERT_TRUE(theme.LoadBitmap("Images\\small.png", Size{0, 0}, again));
  EXPECT_TRUE(again.SharesWith(first));
  // Fitting 20x10 into 8x8 gives 8x4, so the full-size pixels loaded before cannot be handed out
  // for this request.
  ASSERT_TRUE(theme.LoadBitmap("Images/small.png", Size{8, 8}, fitted));
  EXPECT_EQ(fitted.GetSize(), (Size{8, 4}));
  HLV_FACTOR_SCALE = 2.0;
  ASSERT_TRUE(theme.LoadBitmap("Images/small.png", Size{0, 0}, again));
  EXPECT_EQ(again.GetSize(), (Size{40, 20}));
  // Back to 1.0, so the size expected below is the size of the rewritten file itself.
  HLV_FACTOR_SCALE = 1.0;
  // Rewritten (another size of file): loaded again.
  WritePng("Images/small.png", 64, 48);
  ASSERT_TRUE(theme.LoadBitmap("Images/small.png", Size{0, 0}, changed));
  EXPECT_EQ(changed.GetSize(), (Size{64, 48}));
  // Gone: the caller's bitmap stays as it was.
  ASSERT_TRUE(wxRemoveFile(folder_ + "/Images/small.png"));
  Bitmap out = theme.GetEmptyBitmap();
  EXPECT_FALSE(theme.LoadBitmap("Images/small.png", Size{0, 0}, out));
  EXPECT_TRUE(out.SharesWith(theme.GetEmptyBitmap()));
}

}  // namespace
