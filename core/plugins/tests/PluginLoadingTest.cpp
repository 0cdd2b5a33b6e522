// Discovery, the compatibility rule and the initialisation sequence of the
// module contract, over real fixture modules.
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PluginTestSupport.h"
#include "StdoutCapture.h"
#include "helvar/Log.h"
#include "helvar/ModuleContext.h"
#include "helvar/PluginManager.h"

namespace {

using Helvar::PluginManager;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

// Names come back in list order, so a caller can check sorting as well as content. `info` is built
// anew for each plug-in, so no field carries over from the one before.
std::vector<std::string> Names(const PluginManager& manager) {
  std::vector<std::string> names;
  for (const Helvar::Plugin* plugin : manager.GetPluginList()) {
    Helvar::PluginInfo info;
    manager.GetPluginInfo(plugin, info);
    names.push_back(std::string(info.name.utf8_str()));
  }
  return names;
}

class PluginLoadingTest : public plugin_tests::ProgramFolderTest {
 protected:
  // The level is set on the process-wide log. At WARNING the informational messages of a normal
  // start stay out of the captured output, which lets the tests compare whole line lists.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::WARNING);
  }
  // The manager goes first, while the program folder and the fixtures' call log still exist; the
  // base class then removes both.
  void TearDown() override {
    PluginManager::Cleanup();
    ProgramFolderTest::TearDown();
  }
  // EXPECT is used because an ASSERT macro needs a function returning void, and this one returns
  // the manager. Plug-ins must be in place before the call, since discovery runs inside it.
  PluginManager& Start() {
    EXPECT_TRUE(PluginManager::Initial(ProgramText()));
    PluginManager::GetInstance()->Startup();
    return *PluginManager::GetInstance();
  }
};

TEST(PluginCompatibilityTest, OnlyRecordsAskingForTheCheckAreComparedWithTheMinimum) {
  struct Case {
    Helvar::VERSION sdk;
    std::uint32_t flags;
    bool accepted;
  };
  const Case cases[] = {
      {{0, 1, 0, 0}, 0x00000001u, true},   {{0, 2, 0, 9}, 0x80000001u, false},
      {{0, 2, 1, 0}, 0x80000000u, true},   {{0, 3, 0, 0}, 0x80000000u, true},
      {{1, 0, 0, 0}, 0x80000000u, true},   {{0x80000000u, 9, 9, 9}, 0x80000000u, false},
      {{0, 2, 0xFFFFFFFFu, 0}, 0x80000000u, false},
  };
  for (const Case& c : cases) {
    Helvar::PLUGIN_INFO info{};
    info.sdk = c.sdk;
    info.flags = c.flags;
    EXPECT_EQ(Helvar::IsPluginCompatible(info), c.accepted) << c.sdk.major << "." << c.sdk.minor << "." << c.sdk.build;
  }
}

// The letter prefixes of the folder names fix the discovery order. Sorting goes by folder and not
// by plug-in name, which is why "Fixture unchecked" precedes "Fixture good".
TEST_F(PluginLoadingTest, DiscoveryKeepsUsableModulesInSortedOrderAndSaysWhyOthersWereSkipped) {
  AddPlugin("good", "b-good");
  AddPlugin("unchecked", "A-unchecked");
  AddPlugin("noinfo", "c-noinfo");
  AddPlugin("oldsdk", "d-oldsdk");
  plugin_tests::MakeFolders(Plugins() + "/e-empty");
  plugin_tests::WriteFile(Plugins() + "/f-garbage/addon64.so", "not a module");

  // Capturing has to begin before `Start()`, because the skip messages are written during
  // discovery.
  StdoutCapture capture;
  PluginManager& manager = Start();
  const auto lines = capture.Lines();

  EXPECT_THAT(Names(manager), ElementsAre("Fixture unchecked", "Fixture good"));
  // A refused folder gives two lines, first the reason and then the folder name. The empty folder
  // `e-empty` gives none.
  EXPECT_THAT(lines, ElementsAre("[W] <Helvar> : DllGetInfo entry not found, skipped.",
                                 "[E] <Helvar> : Failed to load plug-in c-noinfo.",
                                 "[W] <Helvar> : The HlvSDK not compatible with current Helvar, skipped.",
                                 "[E] <Helvar> : Failed to load plug-in d-oldsdk.",
                                 "[W] <Helvar> : Invalid DLL file, skipped.",
                                 "[E] <Helvar> : Failed to load plug-in f-garbage."));
  // Discovery reads the records only.
  EXPECT_THAT(TakeCalls(), ElementsAre("unchecked GetInfo", "good GetInfo", "oldsdk GetInfo"));

  Helvar::PluginInfo info;
  // Index 1 is `b-good`, since `A-unchecked` sorts before it.
  ASSERT_TRUE(manager.GetPluginInfo(manager.GetPluginList()[1], info));
  EXPECT_EQ(info.type, "BASIC+WIDGET");
  EXPECT_EQ(info.version, "1.2.3.4");
  EXPECT_EQ(info.sdk, "0.2.1.0");
  EXPECT_EQ(info.id, "5E570001-7E57-4A11-8000-000000000001");
  // The module path is relative to the program folder.
  EXPECT_EQ(info.modulePath, "Plugins/b-good/addon64.so");
  EXPECT_EQ(info.mail, "tests@example.invalid");
  EXPECT_EQ(info.website, "https://example.invalid/");
}

TEST_F(PluginLoadingTest, MissingPluginFolderIsReportedAndTheManagerStillStarts) {
  // The base fixture has already created the folder, so it has to be removed again before the
  // manager starts.
  std::filesystem::remove_all(Plugins());
  StdoutCapture capture;
  PluginManager& manager = Start();
  EXPECT_THAT(capture.Lines(), ElementsAre("[W] <Helvar> : Missing plug-in folder."));
  EXPECT_TRUE(manager.GetPluginList().empty());
  EXPECT_TRUE(manager.Ready());
}

TEST_F(PluginLoadingTest, EnabledPluginRunsTheWholeContractInOrder) {
  AddPlugin("good", "good");
  PluginManager& manager = Start();
  // Drops the `GetInfo` call that discovery recorded, so the list checked at the end begins with
  // `RegisterModule`.
  TakeCalls();
  // Enabling takes the plug-in from `RegisterModule` through `Start`; the `Ready` call comes from
  // the next line, and the last three calls come from `Shutdown()`.
  manager.Config(true);
  EXPECT_TRUE(manager.Ready());
  Helvar::Plugin* plugin = manager.GetPluginList()[0];
  Helvar::MODULE* module = manager.GetPluginModule(plugin);
  ASSERT_NE(module, nullptr);
  ASSERT_NE(module->context, nullptr);
  // Both context paths end in the plug-in's folder name, one under Plugins and the other under
  // Configs.
  EXPECT_EQ(std::wstring(module->context->GetPath()), wxString::FromUTF8(Plugins() + "/good").ToStdWstring());
  EXPECT_EQ(std::wstring(module->context->GetConfig()), wxString::FromUTF8(Configs() + "/good").ToStdWstring());
  // The list is empty after this call, so `plugin` and `module` must not be used below it.
  manager.Shutdown();
  EXPECT_THAT(TakeCalls(), ElementsAre("good RegisterModule", "good RegisterServer", "good GetClassObject",
                                       "good CreateInstance", "good Start", "good Ready", "good Terminate",
                                       "good Release", "good UnregisterServer"));
  EXPECT_TRUE(manager.GetPluginList().empty());
}

// The two refusals happen at different stages: `othercontext` fails while registering its module,
// and `incompatible` only when it is started. The good plug-in sorts last, so it shows that the
// earlier failures do not end the loop.
TEST_F(PluginLoadingTest, RefusalsOfTheContractAreLoggedAndStopOnlyThatPlugin) {
  AddPlugin("othercontext", "a-othercontext");
  AddPlugin("incompatible", "b-incompatible");
  AddPlugin("good", "c-good");
  PluginManager& manager = Start();
  TakeCalls();

  StdoutCapture capture;
  manager.Config(true);
  const auto lines = capture.Lines();
  EXPECT_THAT(lines, ElementsAre("[W] <Helvar> : Cannot register Plug-in module.",
                                 "[E] <Helvar> : Failed to initialize Plug-in.",
                                 "[W] <Helvar> : Plug-in not compatible with current Helvar.",
                                 "[E] <Helvar> : Failed to start Plug-in."));
  // The order shows two passes. Instances are created for the whole list first, and only then is
  // `incompatible` started, refused, released and unregistered, followed by the start of `good`.
  EXPECT_THAT(TakeCalls(),
              ElementsAre("othercontext RegisterModule", "incompatible RegisterModule", "incompatible RegisterServer",
                          "incompatible GetClassObject", "incompatible CreateInstance", "good RegisterModule",
                          "good RegisterServer", "good GetClassObject", "good CreateInstance", "incompatible Start",
                          "incompatible Release", "incompatible UnregisterServer", "good Start"));
  // Refused plug-ins keep their place in the list; they are merely disabled, so the indexes still
  // follow the folder prefixes.
  const auto& list = manager.GetPluginList();
  EXPECT_FALSE(manager.IsEnabled(list[0]));
  EXPECT_EQ(manager.GetPluginModule(list[0]), nullptr);
  EXPECT_FALSE(manager.IsEnabled(list[1]));
  EXPECT_TRUE(manager.IsEnabled(list[2]));
}

TEST_F(PluginLoadingTest, ExceptionsOfAPluginAreContainedAndLogged) {
  AddPlugin("throwing", "throwing");
  PluginManager& manager = Start();
  manager.Config(true);
  // The capture starts after `Config(true)`, so the single expected line can only come from
  // `Ready()`.
  StdoutCapture capture;
  EXPECT_TRUE(manager.Ready());
  EXPECT_THAT(capture.Lines(), ElementsAre("[E] <Helvar> : Plug-in call Ready threw: not ready"));
  // An exception from `Ready` does not disable the plug-in, and the manager's own `Ready()` still
  // returns true.
  EXPECT_TRUE(manager.IsEnabled(manager.GetPluginList()[0]));
}

}  // namespace
