// The read ahead loads the configuration that later questions are answered
// from: once it has ended, the configuration files and font folders may go
// and the fonts they named are still found. fontconfig's current
// configuration belongs to the process: each case runs in a process of its
// own, as CTest runs them.
#include "platform/fonts/FontConfigReadAhead.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace hlv::platform {
namespace {

namespace fs = std::filesystem;

const char* const FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A configuration naming one folder with one font, the only one fontconfig
// reads in this process (FONTCONFIG_FILE).
class ReadAheadTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hlv-fcread-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    folder_ = pattern;
    fs::create_directories(folder_ / "fonts");
    fs::copy_file(FONT, folder_ / "fonts/Only.ttf");
    std::ofstream(folder_ / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>"
                                          << (folder_ / "fonts").string() << "</dir>\n  <cachedir>"
                                          << (folder_ / "cache").string() << "</cachedir>\n</fontconfig>\n";
    ASSERT_EQ(setenv("FONTCONFIG_FILE", (folder_ / "fonts.conf").c_str(), 1), 0);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Removes the configuration and its folder, then lists the files of the
  // fonts the current configuration knows.
  std::string FilesListedOnceGone() {
    fs::remove_all(folder_);
    std::string files;
    FcPattern* all = FcPatternCreate();
    FcObjectSet* file = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* fonts = FcFontList(nullptr, all, file)) {
      for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) == FcResultMatch)
          files += reinterpret_cast<const char*>(path) + std::string("\n");
      }
      FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(file);
    FcPatternDestroy(all);
    return files;
  }

  fs::path folder_;
};

TEST_F(ReadAheadTest, LaterQuestionsUseTheConfigurationReadAhead) {
  FontConfigReadAhead reader;
  reader.Wait();
  EXPECT_EQ(FilesListedOnceGone(), (folder_ / "fonts/Only.ttf").string() + "\n");
}

TEST_F(ReadAheadTest, EndingItWaitsForTheRead) {
  // Gone at once: its end must neither leave the thread running nor lose
  // what it read.
  { FontConfigReadAhead reader; }
  EXPECT_EQ(FilesListedOnceGone(), (folder_ / "fonts/Only.ttf").string() + "\n");
}

}  // namespace
}  // namespace hlv::platform
