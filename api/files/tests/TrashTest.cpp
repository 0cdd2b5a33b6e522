// Deleting goes to the freedesktop trash under $XDG_DATA_HOME, read here
// directly (there is no trash service to ask).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "api/itemformat/tests/XmlFixture.h"
#include "helvar/api/HostServices.h"
#include "platform/files/tests/TempFolder.h"

namespace Helvar {
namespace {

// GLib reads HOME and XDG_DATA_HOME once per process, so one home serves
// every test of the binary; the trashed files live beside it, on the same
// file system, so they go to the home trash.
class TrashHome : public ::testing::Environment {
 public:
  void SetUp() override {
    home = new TempFolder();
    setenv("HOME", home->path().c_str(), 1);
    setenv("XDG_DATA_HOME", (home->path() + "/data").c_str(), 1);
  }
  void TearDown() override { delete home; }
  static TempFolder* home;
};
TempFolder* TrashHome::home = nullptr;
const auto* const g_home = ::testing::AddGlobalTestEnvironment(new TrashHome);

std::string Home(const std::string& name) { return TrashHome::home->path() + "/" + name; }

TEST(Trash, DeleteMovesIntoTheTrashWithItsOrigin) {
  const std::string file = Home("report 1.txt");
  TempFolder::Write(file, "keep me");
  wxArrayString paths;
  paths.push_back(wxString::FromUTF8(file.c_str()));
  ASSERT_EQ(PrivateDeleteFiles(nullptr, paths), S_OK);
  EXPECT_FALSE(TempFolder::Exists(file));
  EXPECT_EQ(TempFolder::Read(Home("data/Trash/files/report 1.txt")), "keep me");
  const char* script =
      "import configparser, sys, urllib.parse\n"
      "info = configparser.ConfigParser(interpolation=None)\n"
      "info.read(sys.argv[1])\n"
      "print(urllib.parse.unquote(info['Trash Info']['Path']), end='')\n";
  std::string origin;
  ASSERT_EQ(hlv::testing::RunCapture({"/usr/bin/python3", "-c", script, Home("data/Trash/info/report 1.txt.trashinfo")},
                                     origin),
            0);
  EXPECT_EQ(origin, file);
}

TEST(Trash, NoTrashLeavesTheFile) {
  // The trash folder cannot exist where a plain file stands.
  system(("rm -rf '" + Home("data/Trash") + "'").c_str());
  ASSERT_EQ(mkdir(Home("data").c_str(), 0700) == 0 || TempFolder::Exists(Home("data")), true);
  TempFolder::Write(Home("data/Trash"), "not a folder");
  const std::string file = Home("precious.txt");
  TempFolder::Write(file, "x");
  wxArrayString paths;
  paths.push_back(wxString::FromUTF8(file.c_str()));
  EXPECT_LT(PrivateDeleteFiles(nullptr, paths), 0);
  EXPECT_EQ(TempFolder::Read(file), "x");
  system(("rm -f '" + Home("data/Trash") + "'").c_str());
}

}  // namespace
}  // namespace Helvar
