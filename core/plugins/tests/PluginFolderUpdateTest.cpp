// The start-up maintenance of the plug-in folder, as trees before and after.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PluginTestSupport.h"
#include "core/plugins/PluginFolderUpdate.h"
#include "helvar/Log.h"

namespace {

using plugin_tests::ListTree;

// `before` may leave out parent folders, but `after` must name every folder with its trailing "/".
// The order of `after` is free, since the test sorts it. `name` becomes part of the test name and
// can hold only letters, digits and underscores.
struct TreeCase {
  const char* name;
  std::vector<std::string> before;  // files (folders end with "/"), relative to the program folder
  std::vector<std::string> after;
};

class PluginFolderUpdateTest : public plugin_tests::ProgramFolderTest,
                               public ::testing::WithParamInterface<TreeCase> {
 protected:
  void Build(const std::vector<std::string>& paths) {
    // Clears what the base fixture set up, so a case starts from its own list alone.
    std::filesystem::remove_all(Program());
    for (const std::string& path : paths) {
      if (path.back() == '/')
        plugin_tests::MakeFolders(Program() + "/" + path);
      else
        plugin_tests::WriteFile(Program() + "/" + path, path);
    }
  }
  void Update() {
    Helvar::plugins::UpdatePluginFolder(wxString::FromUTF8(Plugins()), wxString::FromUTF8(Configs()));
  }
};

TEST_P(PluginFolderUpdateTest, TreeAfterTheMaintenance) {
  Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::ERROR);
  Build(GetParam().before);
  Update();
  std::vector<std::string> expected = GetParam().after;
  std::sort(expected.begin(), expected.end());
  const auto after = ListTree(Program());
  EXPECT_EQ(after, expected) << plugin_tests::TreeDiff(expected, after);
}

// A sibling "a.swap", in any letter case, replaces "a" only if it has a module and "a" has none;
// otherwise it is deleted. A folder staged under ".swap" replaces the existing one even when that
// has a module. Shipped settings move to "Configs" before a marked plug-in is deleted, so they
// survive it. Without its ending, "...swap" would name "..", the program folder itself, so it must
// stay untouched.
const TreeCase kTrees[] = {
    {"SiblingSwapWithoutModuleIsDeleted",
     {"Plugins/", "Configs/", "Plugins/a/addon64.so", "Plugins/a.swap/readme"},
     {"Plugins/", "Configs/", "Plugins/a/", "Plugins/a/addon64.so"}},
    {"SiblingSwapBesideAFolderWithModuleIsDeleted",
     {"Plugins/", "Configs/", "Plugins/a/addon64.so", "Plugins/a.swap/addon64.so", "Plugins/a.swap/new"},
     {"Plugins/", "Configs/", "Plugins/a/", "Plugins/a/addon64.so"}},
    {"SiblingSwapReplacesAFolderWithoutModule",
     {"Plugins/", "Configs/", "Plugins/a/old", "Plugins/a.SWAP/addon64.so"},
     {"Plugins/", "Configs/", "Plugins/a/", "Plugins/a/addon64.so"}},
    {"SwapNamesOutsideThePluginFolderAreLeftAlone",
     {"Plugins/", "Configs/", "Plugins/...swap/addon64.so", "Plugins/.x.swap/addon64.so"},
     {"Plugins/", "Configs/", "Plugins/...swap/", "Plugins/...swap/addon64.so", "Plugins/.x.swap/",
      "Plugins/.x.swap/addon64.so"}},
    {"ShippedConfigMovesAndReplaces",
     {"Plugins/", "Configs/", "Plugins/a/addon64.so", "Plugins/a/config.xml", "Plugins/b/config.xml",
      "Configs/b/config.xml", "Configs/b/keep"},
     {"Plugins/", "Configs/", "Plugins/a/", "Plugins/a/addon64.so", "Plugins/b/", "Configs/a/",
      "Configs/a/config.xml", "Configs/b/", "Configs/b/config.xml", "Configs/b/keep"}},
    {"RemovalAfterTheConfigMoved",
     {"Plugins/", "Configs/", "Plugins/a/addon64.so", "Plugins/a/config.xml", "Plugins/a/MODULE_DELETED"},
     {"Plugins/", "Configs/", "Configs/a/", "Configs/a/config.xml"}},
    {"StagedInstallReplacesTheExistingFolder",
     {"Plugins/", "Configs/", "Plugins/a/addon64.so", "Plugins/a/old", "Plugins/.swap/a/addon64.so",
      "Plugins/.swap/a/new"},
     {"Plugins/", "Configs/", "Plugins/.swap/", "Plugins/a/", "Plugins/a/addon64.so", "Plugins/a/new"}},
    {"StagedInstallOfANewPlugin",
     {"Plugins/", "Configs/", "Plugins/.swap/b/addon64.so"},
     {"Plugins/", "Configs/", "Plugins/.swap/", "Plugins/b/", "Plugins/b/addon64.so"}},
};

INSTANTIATE_TEST_SUITE_P(Trees, PluginFolderUpdateTest, ::testing::ValuesIn(kTrees),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder that even root cannot change (immutable), or read-only for others.
bool Lock(const std::string& folder, bool on) {
  // Root ignores permission bits, so only the immutable attribute stops it. False, as on a file
  // system without that attribute, makes the test skip.
  if (geteuid() == 0)
    return std::system(("chattr " + std::string(on ? "+i" : "-i") + " '" + folder + "' 2>/dev/null").c_str()) == 0;
  return chmod(folder.c_str(), on ? 0555 : 0755) == 0;
}

// A plain TEST_F on a parameterised fixture: it has no parameter, so GetParam must not be called
// here.
TEST_F(PluginFolderUpdateTest, FailedMoveKeepsTheStagedFolderForTheNextStart) {
  plugin_tests::WriteFile(Plugins() + "/.swap/b/addon64.so", "m");
  // Only "Plugins" itself is locked. The staged folder stays writable, but "b" cannot be created
  // beside it, so it is the move that fails.
  if (!Lock(Plugins(), true)) GTEST_SKIP() << "cannot make a folder unchangeable here";
  {
    // Unlocked again however the block is left, so the folder can go.
    struct Unlock {
      std::string folder;
      ~Unlock() { Lock(folder, false); }
    } unlock{Plugins()};
    Update();
  }
  EXPECT_TRUE(plugin_tests::Exists(Plugins() + "/.swap/b/addon64.so"));
  EXPECT_FALSE(plugin_tests::Exists(Plugins() + "/b"));
  // Stands for the next start: with the folder unlocked, the same staged files must now arrive.
  Update();
  EXPECT_TRUE(plugin_tests::Exists(Plugins() + "/b/addon64.so"));
}

}  // namespace
