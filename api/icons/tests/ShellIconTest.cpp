// The desktop's icons of real files and folders, looked up in the Adwaita
// theme on a private display.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "helvar/EventManager.h"
#include "helvar/Resources.h"
#include "helvar/TaskManager.h"
#include "helvar/Utils.h"
#include "helvar/api/IconLoader.h"
#include "platform/icons/DesktopIcons.h"

namespace {

using Helvar::UI::Bitmap;
using Helvar::UI::IconLoader;
using Helvar::UI::ShellIconLoader;
using Helvar::UI::Size;

// Runs each test once per scale factor given as the parameter, with the services the loaders need
// started first and a fresh folder for the files a test writes.
class ShellIconTest : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Helvar::Utils::Initial());
    ASSERT_TRUE(Helvar::EventManager::Initial());
    ASSERT_TRUE(Helvar::TaskManager::Initial());
    // CreateTempFileName also creates the file, so it is removed before a directory can take over
    // its unique name.
    folder_ = wxFileName::CreateTempFileName("hlv-shell-icons-");
    wxRemoveFile(folder_);
    ASSERT_TRUE(wxMkdir(folder_));
    HLV_FACTOR_SCALE = GetParam();
  }
  void TearDown() override {
    // The scale is a global shared by the whole process, so it goes back to 1.0 for whatever test
    // runs next.
    HLV_FACTOR_SCALE = 1.0;
    Helvar::TaskManager::Cleanup();
    Helvar::Utils::Cleanup();
    wxFileName::Rmdir(folder_, wxPATH_RMDIR_RECURSIVE);
  }
  // Polls until the loader leaves LOADING, running the pending wx events itself because the test
  // has no event loop doing so. It gives up after 30 seconds. True means only that loading has
  // ended, so a test that needs success checks for LOADED as well.
  static bool Loaded(IconLoader& loader) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (loader.GetLoadState() == IconLoader::LOADING) {
      if (std::chrono::steady_clock::now() >= end) return false;
      wxTheApp->ProcessPendingEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  wxString WriteText(const wxString& name) {
    const wxString path = folder_ + "/" + name;
    // The temporary wxFFile closes at the end of this statement, so the text is on file before the
    // path is handed out. A failed write is reported but does not stop the test.
    EXPECT_TRUE(wxFFile(path, "w").Write(wxString("some words\n")));
    return path;
  }
  int Scale() const { return static_cast<int>(GetParam()); }

  wxString folder_;
  // At 2 by 2 pixels it differs in size from the requested icons, so a size check tells it from a
  // loaded picture.
  const Bitmap fallback_{2, 2};
};

TEST_P(ShellIconTest, AFolderShowsTheThemesOwnFolderPictureCentred) {
  // The picture is smaller than the icon on purpose: 24 in 32 at scale 1, 48 in 64 at scale 2,
  // which leaves a border of 4 or 8 pixels.
  const int edge = 24 * Scale();
  const Size size{32 * Scale(), 32 * Scale()};
  auto* loader = new ShellIconLoader(nullptr, size, folder_);
  // The result is dropped here; the picture is fetched again once loading has ended.
  loader->Get(IconLoader::NORMAL, fallback_);
  ASSERT_TRUE(Loaded(*loader));
  ASSERT_EQ(loader->GetLoadState(), IconLoader::LOADED);
  const Bitmap& icon = loader->Get(IconLoader::NORMAL, fallback_);
  ASSERT_EQ(icon.GetSize(), size);
  // Hover and press must share the normal picture's pixels, not hold equal copies.
  EXPECT_TRUE(loader->Get(IconLoader::HOVER, fallback_).SharesWith(icon));
  EXPECT_TRUE(loader->Get(IconLoader::PRESS, fallback_).SharesWith(icon));

  wxImage theme;
  ASSERT_TRUE(theme.LoadFile(wxString::Format("/usr/share/icons/Adwaita/%dx%d/places/folder.png", edge, edge)));
  const Bitmap expected(theme);
  const int offset = (size.width - edge) / 2;
  int wrong = 0;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // Pixel rows are stored bottom up, so y counted from the top is turned round in both
      // bitmaps. At scale 1 the picture's top left corner is x = y = 4: index 23 * 24 + 0 = 552 in
      // the theme's picture and 27 * 32 + 4 = 868 in the icon. Outside the picture the pixel must
      // be 0.
      const bool inside = x >= offset && y >= offset && x < offset + edge && y < offset + edge;
      const std::uint32_t want =
          inside ? expected.GetPixels()[(edge - 1 - (y - offset)) * edge + (x - offset)] : 0u;
      // The count rises only on a mismatch, and messages stop after five so that a wholly wrong
      // picture does not flood the log.
      if (icon.GetPixels()[(size.height - 1 - y) * size.width + x] != want && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " differs from the theme's picture";
    }
  }
  loader->Destroy();
}

TEST_P(ShellIconTest, ATextFileGetsAnIconAndAMissingPathLoadsEmpty) {
  const Size size{32 * Scale(), 32 * Scale()};
  auto* text = new ShellIconLoader(nullptr, size, WriteText("notes.txt"));
  auto* missing = new ShellIconLoader(nullptr, size, folder_ + "/missing.txt");
  text->Get(IconLoader::NORMAL, fallback_);
  missing->Get(IconLoader::NORMAL, fallback_);
  ASSERT_TRUE(Loaded(*text));
  ASSERT_TRUE(Loaded(*missing));
  EXPECT_EQ(text->Get(IconLoader::NORMAL, fallback_).GetSize(), size);
  EXPECT_EQ(missing->GetLoadState(), IconLoader::LOADED);
  // A missing path still ends as LOADED, so the empty bitmap is what tells the caller there is no
  // icon.
  for (auto state : {IconLoader::NORMAL, IconLoader::HOVER, IconLoader::PRESS})
    EXPECT_FALSE(missing->Get(state, fallback_).IsOk()) << "state " << state << " is empty, not the fallback";
  text->Destroy();
  missing->Destroy();
}

TEST_P(ShellIconTest, AHundredFilesOfOneTypeAskTheThemeOnce) {
  // The counter may already hold earlier lookups, so only the difference is judged.
  const unsigned before = hlv::platform::ThemeIconLookups();
  std::vector<IconLoader*> loaders;
  for (int i = 0; i < 100; ++i) {
    loaders.push_back(new ShellIconLoader(nullptr, Size{32, 32}, WriteText(wxString::Format("table %d.csv", i))));
    // All hundred loads are requested before the first wait, so the single lookup must also hold
    // for requests that overlap.
    loaders.back()->Get(IconLoader::NORMAL, fallback_);
  }
  for (IconLoader* loader : loaders) {
    ASSERT_TRUE(Loaded(*loader));
    EXPECT_TRUE(loader->Get(IconLoader::NORMAL, fallback_).IsOk());
  }
  EXPECT_EQ(hlv::platform::ThemeIconLookups() - before, 1u);
  for (IconLoader* loader : loaders) loader->Destroy();
}

TEST_P(ShellIconTest, AThousandFilesOfTwentyTypesAskTheThemeAtMostTwentyTimes) {
  static const char* const kTypes[] = {"txt", "png", "jpg", "html", "pdf", "zip", "c",   "py",  "sh",  "xml",
                                       "json", "mp3", "ogg", "wav", "mp4", "odt", "ods", "svg", "gz",  "iso"};
  const unsigned before = hlv::platform::ThemeIconLookups();
  std::vector<IconLoader*> loaders;
  for (int i = 0; i < 1000; ++i) {
    // i % 20 deals the types out in turn, giving fifty files of each.
    const wxString name = wxString::Format("file %d.%s", i, kTypes[i % 20]);
    loaders.push_back(new ShellIconLoader(nullptr, Size{32, 32}, WriteText(name)));
    loaders.back()->Get(IconLoader::NORMAL, fallback_);
  }
  for (IconLoader* loader : loaders) ASSERT_TRUE(Loaded(*loader));
  // This is an upper bound: fewer lookups than types pass too.
  EXPECT_LE(hlv::platform::ThemeIconLookups() - before, 20u);
  for (IconLoader* loader : loaders) loader->Destroy();
}

INSTANTIATE_TEST_SUITE_P(Scales, ShellIconTest, ::testing::Values(1.0, 2.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                           // Test names may hold only letters, digits and underscores, so a value
                           // such as 1.0 cannot be used as it stands.
                           return info.param == 1.0 ? std::string("Scale1") : std::string("Scale2");
                         });

}  // namespace
