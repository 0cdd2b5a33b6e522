// Installing ".HLV" packages: direct and staged installations, and hostile
// packages that must leave the program folder exactly as it was.
#include <sys/stat.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PluginTestSupport.h"
#include "StdoutCapture.h"
#include "core/plugins/PackageExtractor.h"
#include "core/plugins/PluginPrompts.h"
#include "helvar/Log.h"
#include "helvar/PluginManager.h"

namespace {

using Helvar::PluginManager;
using ::testing::ElementsAre;

// Answers the replacement question as told and records every box.
class FakePrompts final : public Helvar::plugins::PluginPrompts {
 public:
  // The three kinds of box share one vector and differ by prefix: "? " for a question, "i " for
  // information and "! " for an error. This keeps their relative order visible to the tests.
  bool AskYesNo(wxWindow*, const wxString& title, const wxString& message) override {
    boxes.push_back("? " + title + ": " + message);
    return yes;
  }
  void Inform(wxWindow*, const wxString& title, const wxString& message) override {
    boxes.push_back("i " + title + ": " + message);
  }
  void ShowError(wxWindow*, const wxString& title, const wxString& message) override {
    boxes.push_back("! " + title + ": " + message);
  }
  bool yes = true;
  std::vector<wxString> boxes;
};

// The listener is a member of the test fixture, so the reference counts are constants and no
// release ever deletes it. It stores the event codes in the order they arrive.
class Listener final : public Helvar::IEventHandler {
 public:
  HLVRESULT QueryInterface(const Helvar::UID&, void**) override { return Helvar::E_NOINTERFACE; }
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }
  HLVRESULT HandleEvent(Helvar::Event& event) override {
    codes.push_back(event.code);
    return 1;
  }
  std::vector<std::int32_t> codes;
};

class PluginPackageTest : public plugin_tests::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::WARNING);
    // The prompts are replaced before the manager exists, so even a box opened during startup
    // would be recorded instead of shown.
    Helvar::plugins::SetPrompts(&prompts_);
    ASSERT_TRUE(PluginManager::Initial(ProgramText()));
    PluginManager::GetInstance()->Startup();
    // Added after `Startup()`, so `codes` holds only what happens once the manager is running.
    PluginManager::GetInstance()->AddEventListener(&listener_);
  }
  // The manager is removed while `listener_` and `prompts_` still exist. Only then is the prompt
  // pointer reset, so that it does not outlive this fixture's member.
  void TearDown() override {
    PluginManager::Cleanup();
    Helvar::plugins::SetPrompts(nullptr);
    ProgramFolderTest::TearDown();
  }

  // Built with the tests (make_packages.py and the zip command).
  static wxString Package(const std::string& name) {
    return wxString::FromUTF8(std::string(HLV_PLUGIN_PACKAGE_DIR) + "/" + name);
  }
  // A null result does not always mean failure: a staged installation and a declined replacement
  // also return null, so tests check the boxes to tell them apart.
  Helvar::Plugin* Install(const std::string& name) {
    return PluginManager::GetInstance()->InstallPlugin(nullptr, Package(name));
  }
  // A second start of the program: maintenance and discovery again.
  void Restart() {
    // The fake prompts stay in place, but the listener is not added again, so events after a
    // restart are not recorded. A failed ASSERT here leaves only this helper, not the calling
    // test.
    PluginManager::Cleanup();
    ASSERT_TRUE(PluginManager::Initial(ProgramText()));
    PluginManager::GetInstance()->Startup();
  }

  FakePrompts prompts_;
  Listener listener_;
};

TEST_F(PluginPackageTest, DirectInstallLoadsTheRecordAndAnnouncesIt) {
  Helvar::Plugin* plugin = Install("zipped.HLV");
  ASSERT_NE(plugin, nullptr);
  PluginManager& manager = *PluginManager::GetInstance();
  // A direct installation appends the plug-in to the list and leaves it disabled.
  EXPECT_EQ(manager.GetPluginList().back(), plugin);
  EXPECT_FALSE(manager.IsEnabled(plugin));
  EXPECT_TRUE(manager.IsDocumented(plugin));
  EXPECT_THAT(listener_.codes, ElementsAre(6));
  EXPECT_THAT(prompts_.boxes, ElementsAre("i Install Plug-in: Plug-in installed successfully."));
  EXPECT_THAT(plugin_tests::ListTree(Plugins()),
              ElementsAre("zipped/", "zipped/addon64.so", "zipped/config.xml", "zipped/help.html"));
  // Installing reads the plug-in's record and nothing more; no module is registered or started.
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"good GetInfo"});

  // The shipped configuration replaces the plug-in's own at the next start.
  plugin_tests::WriteFile(Configs() + "/zipped/config.xml", "old");
  // The restart is what moves the shipped config.xml: it overwrites the "old" text under Configs
  // and disappears from the plug-in folder.
  Restart();
  EXPECT_EQ(plugin_tests::ReadFile(Configs() + "/zipped/config.xml"),
            plugin_tests::ReadFile(std::string(HLV_PLUGIN_PACKAGE_DIR) + "/tree/zipped/config.xml"));
  EXPECT_FALSE(plugin_tests::Exists(Plugins() + "/zipped/config.xml"));
}

TEST_F(PluginPackageTest, ReplacingALoadedPluginIsStagedAndAppliedAtTheNextStart) {
  // A module in the folder may be loaded, so the replacement waits. (It is
  // not started here: within one process the loader would hand the old
  // module back for the same path at the simulated second start.)
  AddPlugin("unchecked", "zipped");
  Restart();

  // Null is the expected result here, because the new module is not loaded until the next start.
  // The boxes below show that the installation succeeded.
  EXPECT_EQ(Install("zipped.HLV"), nullptr);
  EXPECT_THAT(prompts_.boxes,
              ElementsAre("? Replace Plug-in: Plug-in [zipped] already installed, do you want to replace it ?",
                          "i Install Plug-in: Plug-in installed, please restart program to enable it."));
  // The unpacked package waits in `.swap` under its folder name, and the `.temp` folder is already
  // gone.
  EXPECT_TRUE(plugin_tests::Exists(Plugins() + "/.swap/zipped/help.html"));
  EXPECT_FALSE(plugin_tests::Exists(Plugins() + "/.temp"));

  Restart();
  Helvar::PluginInfo info;
  PluginManager& manager = *PluginManager::GetInstance();
  // One entry proves that the package replaced the old plug-in and that the `.swap` folder is not
  // listed as a plug-in itself. The name then changes from the `unchecked` fixture to the `good`
  // one.
  ASSERT_EQ(manager.GetPluginList().size(), 1u);
  manager.GetPluginInfo(manager.GetPluginList()[0], info);
  EXPECT_EQ(info.name, "Fixture good");
  EXPECT_TRUE(plugin_tests::Exists(Plugins() + "/zipped/help.html"));
  EXPECT_FALSE(plugin_tests::Exists(Plugins() + "/.swap/zipped"));
}

// A folder without addon64.so still leads to the question, but after a yes nothing has to wait for
// a restart.
TEST_F(PluginPackageTest, FolderWithoutModuleIsReplacedAtOnceAndDecliningChangesNothing) {
  plugin_tests::WriteFile(Plugins() + "/zipped/leftover.txt", "x");
  prompts_.yes = false;
  const auto before = plugin_tests::ListTree(Program());
  EXPECT_EQ(Install("zipped.HLV"), nullptr);
  EXPECT_EQ(plugin_tests::ListTree(Program()), before);
  // Declining shows the question alone, with no success or error box after it.
  EXPECT_EQ(prompts_.boxes.size(), 1u);

  prompts_.yes = true;
  prompts_.boxes.clear();
  EXPECT_NE(Install("zipped.HLV"), nullptr);
  // The old folder is replaced as a whole and not merged, so files missing from the package do not
  // survive.
  EXPECT_FALSE(plugin_tests::Exists(Plugins() + "/zipped/leftover.txt"));
  EXPECT_THAT(prompts_.boxes.back(), "i Install Plug-in: Plug-in installed successfully.");
}

TEST_F(PluginPackageTest, EntryModesAreNeverTakenFromThePackage) {
  ASSERT_NE(Install("modes.HLV"), nullptr);
  struct Case {
    const char* path;
    mode_t mode;
  };
  // Folders and the module are expected with 0755 and the other files with 0644, whatever the
  // package's entries carry.
  const Case cases[] = {{"modes", 0755},          {"modes/addon64.so", 0755}, {"modes/data.txt", 0644},
                        {"modes/sub", 0755},      {"modes/sub/empty", 0644},  {"modes/stored-empty", 0644}};
  for (const Case& c : cases) {
    struct stat info {};
    ASSERT_EQ(stat((Plugins() + "/" + c.path).c_str(), &info), 0) << c.path;
    // The mask 07777 drops the file type but keeps the set-user-ID, set-group-ID and sticky bits,
    // so a package that managed to set one of those would fail here too.
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.path;
  }
}

class HostilePackageTest : public PluginPackageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HostilePackageTest, LeavesTheProgramFolderAsItWasWithOneErrorBox) {
  // With a plug-in already present, the comparison also notices damage to an existing
  // installation. It is only copied and not started, so it adds no calls to the log.
  AddPlugin("good", "installed");
  const auto before = plugin_tests::ListTree(Program());
  // The wider listing covers the folder above the program folder, where an entry with ".." could
  // land. The call log lives there too, so a call recorded by a package's module would show up as
  // a difference.
  const auto outside = plugin_tests::ListTree(root_);
  StdoutCapture capture;
  EXPECT_EQ(Install(GetParam()), nullptr);
  const auto lines = capture.Lines();
  const auto after = plugin_tests::ListTree(Program());
  EXPECT_EQ(before, after) << plugin_tests::TreeDiff(before, after);
  EXPECT_EQ(plugin_tests::ListTree(root_), outside) << plugin_tests::TreeDiff(outside, plugin_tests::ListTree(root_));
  // An absolute path lies outside `root_`, so neither listing could show it.
  EXPECT_FALSE(plugin_tests::Exists("/tmp/hlv-absolute-x"));
  EXPECT_THAT(prompts_.boxes, ElementsAre("! Install Plug-in: Failed to install plug-in."));
  // ASSERT is needed because `back()` on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "[E] <Helvar> : Failed to install plug-in.");
  EXPECT_TRUE(listener_.codes.empty());
}

INSTANTIATE_TEST_SUITE_P(Packages, HostilePackageTest,
                         ::testing::Values("dotdot.HLV", "inner-dotdot.HLV", "absolute.HLV", "drive.HLV",
                                           "backslash.HLV", "empty-part.HLV", "dot-part.HLV", "symlink.HLV",
                                           "dotdot-name.HLV", "swap-name.HLV", "staging-name.HLV", "unpack-name.HLV",
                                           "no-module.HLV", "truncated.HLV", "bomb.HLV", "missing.HLV"),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "inner-dotdot.HLV" becomes "inner_dotdot_HLV". Two packages
                           // must not map to the same result, since parameter names have to be
                           // unique.
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The last line logged is the general failure, so the step that failed is the one before it.
// `swap-name.HLV` gets past extraction and is refused only when its module is looked for.
TEST_F(PluginPackageTest, HostileReasonsAreLoggedAsTheirSteps) {
  struct Case {
    const char* package;
    const char* warning;
  };
  const Case cases[] = {
      {"dotdot.HLV", "[W] <Helvar> : Cannot extract plug-in package."},
      {"symlink.HLV", "[W] <Helvar> : Cannot extract plug-in package."},
      {"bomb.HLV", "[W] <Helvar> : Cannot extract plug-in package."},
      {"swap-name.HLV", "[W] <Helvar> : Cannot find module file in plug-in package."},
      {"no-module.HLV", "[W] <Helvar> : Cannot find module file in plug-in package."},
  };
  for (const Case& c : cases) {
    // A new capture for each row keeps the lines of one package apart from the next.
    StdoutCapture capture;
    Install(c.package);
    const auto lines = capture.Lines();
    ASSERT_GE(lines.size(), 2u) << c.package;
    EXPECT_EQ(lines[lines.size() - 2], c.warning) << c.package;
  }
}

TEST_F(PluginPackageTest, ExtractionStopsAtTheEntryAndByteLimits) {
  const std::string folder = root_ + "/unpack";
  struct Case {
    Helvar::plugins::PackageLimits limits;
    bool extracted;
  };
  // Once installed, `zipped.HLV` has four paths, its folder and three files: an entry limit of 4
  // passes and 3 fails. The third row keeps 4 entries but allows only 100 bytes instead of
  // 1048576, so the byte limit alone stops it.
  const Case cases[] = {{{4, 1 << 20}, true}, {{3, 1 << 20}, false}, {{4, 100}, false}};
  for (const Case& c : cases) {
    // Each row unpacks into an empty folder, so files from the row before cannot influence the
    // result.
    std::filesystem::remove_all(folder);
    plugin_tests::MakeFolders(folder);
    EXPECT_EQ(Helvar::plugins::ExtractPackage(Package("zipped.HLV"), wxString::FromUTF8(folder), c.limits),
              c.extracted)
        << c.limits.entries << " " << c.limits.bytes;
  }
}

}  // namespace
