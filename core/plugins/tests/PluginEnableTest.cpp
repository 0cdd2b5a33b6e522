// Enabling and disabling single plug-ins, "plugin.xml", the ready signal and
// the plug-in state event.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PluginTestSupport.h"
#include "StdoutCapture.h"
#include "core/datasources/DataCollection.h"
#include "helvar/ConfigXML.h"
#include "helvar/Log.h"
#include "helvar/PluginManager.h"

namespace {

using Helvar::PluginManager;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Goes through the text form of the id, so it also exercises the conversion back from
// GetPluginUID.
Helvar::UID IdOf(const PluginManager& manager, const Helvar::Plugin* plugin) {
  Helvar::UID id{};
  Helvar::UidFromString(manager.GetPluginUID(plugin).wc_str(), id);
  return id;
}

// Records the codes of the plug-in state events it receives.
class Listener final : public Helvar::IEventHandler {
 public:
  // The listener is a member of the fixture and never deletes itself; the counter only records who
  // still holds it. It starts at 1 for the fixture's own reference.
  HLVRESULT QueryInterface(const Helvar::UID&, void**) override { return Helvar::E_NOINTERFACE; }
  std::uint32_t AddRef() override { return ++refs; }
  std::uint32_t Release() override { return --refs; }
  HLVRESULT HandleEvent(Helvar::Event& event) override {
    // Checked on every delivery: a state event has this type and size and carries the plug-in
    // pointer in param2.
    EXPECT_EQ(event.type, 0xBFFF);
    EXPECT_EQ(event.size, 48u);
    EXPECT_EQ(event.param1, 0u);
    codes.push_back(event.code);
    plugins.push_back(reinterpret_cast<Helvar::Plugin*>(event.param2));
    return 1;
  }
  std::uint32_t refs = 1;
  std::vector<std::int32_t> codes;
  std::vector<Helvar::Plugin*> plugins;
};

class PluginEnableTest : public plugin_tests::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::WARNING);
  }
  // Cleanup comes first because the manager may still hold the listener. A count other than 1
  // afterwards means that a reference was leaked or released twice.
  void TearDown() override {
    PluginManager::Cleanup();
    EXPECT_EQ(listener_.refs, 1u);
    ProgramFolderTest::TearDown();
  }
  // Add the plug-in folders before calling this, since the tests take their records from the list
  // right after it. The listener joins after Startup, and the final TakeCalls drops the calls
  // logged so far, so a test sees only what it causes itself.
  PluginManager& Start() {
    EXPECT_TRUE(PluginManager::Initial(ProgramText()));
    PluginManager& manager = *PluginManager::GetInstance();
    manager.Startup();
    EXPECT_EQ(manager.AddEventListener(&listener_), Helvar::S_OK);
    TakeCalls();
    return manager;
  }

  Listener listener_;
};

// The expected log falls into three parts: five calls for the first start, three for the stop and
// four for the second start, which lacks RegisterModule because the module stayed registered. The
// event codes 4, 5, 4 follow the same steps, 4 for started and 5 for stopped.
TEST_F(PluginEnableTest, DisableThenEnableSkipsModuleRegistrationTheSecondTime) {
  AddPlugin("good", "good");
  PluginManager& manager = Start();
  Helvar::Plugin* plugin = manager.GetPluginList()[0];

  EXPECT_TRUE(manager.EnablePlugin(plugin, true));
  Helvar::MODULE* module = manager.GetPluginModule(plugin);
  EXPECT_TRUE(manager.EnablePlugin(plugin, false));
  EXPECT_FALSE(manager.IsEnabled(plugin));
  EXPECT_EQ(manager.GetPluginModule(plugin), module);  // still loaded and registered
  EXPECT_TRUE(manager.TogglePlugin(plugin));
  EXPECT_EQ(manager.GetPluginModule(plugin), module);

  EXPECT_THAT(TakeCalls(), ElementsAre("good RegisterModule", "good RegisterServer", "good GetClassObject",
                                       "good CreateInstance", "good Start", "good Terminate", "good Release",
                                       "good UnregisterServer", "good RegisterServer", "good GetClassObject",
                                       "good CreateInstance", "good Start"));
  EXPECT_THAT(listener_.codes, ElementsAre(4, 5, 4));
  EXPECT_THAT(listener_.plugins, ElementsAre(plugin, plugin, plugin));
}

// Asking for the state a plug-in already has counts as success. The one real start is made through
// the overload that takes an id; its calls and event are then dropped, so the empty results belong
// to the repeated request alone.
TEST_F(PluginEnableTest, EnablingARunningOrDisablingAStoppedPluginChangesNothing) {
  AddPlugin("good", "good");
  PluginManager& manager = Start();
  Helvar::Plugin* plugin = manager.GetPluginList()[0];
  EXPECT_TRUE(manager.EnablePlugin(plugin, false));
  EXPECT_TRUE(manager.EnablePlugin(IdOf(manager, plugin), true));
  TakeCalls();
  listener_.codes.clear();
  EXPECT_TRUE(manager.EnablePlugin(plugin, true));
  EXPECT_THAT(TakeCalls(), IsEmpty());
  EXPECT_THAT(listener_.codes, IsEmpty());
  EXPECT_FALSE(manager.EnablePlugin(Helvar::UID{}, true));
}

// A plug-in started before Ready gets the signal from Ready; one started later gets it directly
// after its own Start. The tests below read list[0] as "a-early" and list[1] as "b-late", so the
// folder prefixes matter.
TEST_F(PluginEnableTest, ReadySignalComesOnceWhicheverComesFirst) {
  AddPlugin("good", "a-early");
  AddPlugin("unchecked", "b-late");
  PluginManager& manager = Start();
  const auto list = manager.GetPluginList();

  EXPECT_TRUE(manager.EnablePlugin(list[0], true));
  EXPECT_THAT(TakeCalls(), ::testing::Not(::testing::Contains("good Ready")));
  EXPECT_TRUE(manager.Ready());
  // The repeated call succeeds but must not signal again, hence the single "good Ready" below.
  EXPECT_TRUE(manager.Ready());
  EXPECT_THAT(TakeCalls(), ElementsAre("good Ready"));

  EXPECT_TRUE(manager.EnablePlugin(list[1], true));
  const auto calls = TakeCalls();
  // Stops the test here when there are too few calls: with one call, size() - 2 would wrap around
  // and index far outside the vector.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "unchecked Start");
  EXPECT_EQ(calls.back(), "unchecked Ready");
}

// Initial alone creates the manager; the ready signal needs Startup as well.
TEST_F(PluginEnableTest, ReadyBeforeStartupIsRefused) {
  ASSERT_TRUE(PluginManager::Initial(ProgramText()));
  EXPECT_FALSE(PluginManager::GetInstance()->Ready());
}

// This fixture module refuses to stop. The manager must then report failure, go on listing the
// plug-in as enabled and send no event with code 5.
TEST_F(PluginEnableTest, RefusedTerminationKeepsThePluginRunning) {
  AddPlugin("stubborn", "stubborn");
  PluginManager& manager = Start();
  Helvar::Plugin* plugin = manager.GetPluginList()[0];
  ASSERT_TRUE(manager.EnablePlugin(plugin, true));
  // Opened after the successful start, so it holds only the lines of the refused stop. The warning
  // line needs the log level set in SetUp.
  StdoutCapture capture;
  EXPECT_FALSE(manager.EnablePlugin(plugin, false));
  EXPECT_THAT(capture.Lines(), ElementsAre("[W] <Helvar> : Plug-in reject to terminate.",
                                           "[E] <Helvar> : Failed to terminate Plug-in."));
  EXPECT_TRUE(manager.IsEnabled(plugin));
  EXPECT_THAT(listener_.codes, ElementsAre(4));
}

// Config(true) brings each plug-in to its configured state, starting or stopping as needed, while
// Config(false) stops those still running. The final codes trace this: two starts, the stop of
// list[1] through its setting, then the stop of list[0].
TEST_F(PluginEnableTest, PluginXmlDecidesWhichPluginsConfigStartsAndStops) {
  AddPlugin("good", "a-good");
  AddPlugin("unchecked", "b-unchecked");
  PluginManager& manager = Start();
  const auto list = manager.GetPluginList();

  // Without "plugin.xml" every plug-in runs.
  manager.Config(true);
  EXPECT_TRUE(manager.IsEnabled(list[0]));
  EXPECT_TRUE(manager.IsEnabled(list[1]));
  // Both registered their classes before either started.
  EXPECT_THAT(TakeCalls(), ElementsAre("good RegisterModule", "good RegisterServer", "good GetClassObject",
                                       "good CreateInstance", "unchecked RegisterModule",
                                       "unchecked RegisterServer", "unchecked GetClassObject",
                                       "unchecked CreateInstance", "good Start", "unchecked Start"));

  // The setting is stored under the plug-in's id and has no effect until the next Config call.
  manager.GetConfig()->SetBool(Helvar::CFG::CAT::PLUGIN_STATE, manager.GetPluginUID(list[1]), false);
  manager.Config(true);
  EXPECT_TRUE(manager.IsEnabled(list[0]));
  EXPECT_FALSE(manager.IsEnabled(list[1]));

  manager.Config(false);
  EXPECT_FALSE(manager.IsEnabled(list[0]));
  EXPECT_THAT(listener_.codes, ElementsAre(4, 4, 5, 5));
}

// Only list[0] is started, so the pairs of checks compare a running plug-in with one that is
// merely listed.
TEST_F(PluginEnableTest, QueriesAnswerForListedRecordsOnly) {
  AddPlugin("good", "good");
  plugin_tests::WriteFile(Plugins() + "/good/help.html", "<html></html>");
  AddPlugin("unchecked", "plain");
  PluginManager& manager = Start();
  const auto list = manager.GetPluginList();
  ASSERT_TRUE(manager.EnablePlugin(list[0], true));

  Helvar::MODULE* module = manager.GetPluginModule(list[0]);
  Helvar::IPlugin* instance = manager.GetPluginInstance(module);
  ASSERT_NE(instance, nullptr);
  // GetPluginInstance added a reference for the caller, which must be released; the 1 left over is
  // the manager's.
  EXPECT_EQ(instance->Release(), 1u);  // the manager's own reference stays
  EXPECT_EQ(manager.GetPluginInstance(nullptr), nullptr);
  EXPECT_EQ(manager.FindPlugin(IdOf(manager, list[1])), list[1]);
  // The running fixture hands back the value it was given, which shows that the call reached the
  // module. The stopped one fails without an instance.
  EXPECT_EQ(manager.ConfigPlugin(list[0], nullptr, 7), 7);
  EXPECT_EQ(manager.ConfigPlugin(list[1], nullptr, 7), Helvar::E_FAIL);

  wxVector<Helvar::PluginDocInfo> rows;
  // A plug-in without a help file still gets a row, with an empty path.
  EXPECT_EQ(manager.ListPluginDocument(rows), 2u);
  EXPECT_EQ(rows[0].name, "Fixture good");
  EXPECT_EQ(rows[0].path, wxString::FromUTF8(Plugins() + "/good/help.html"));
  EXPECT_EQ(rows[1].path, "");
  EXPECT_TRUE(manager.IsDocumented(list[0]));
  EXPECT_FALSE(manager.IsDocumented(list[1]));

  EXPECT_TRUE(manager.RemovePlugin(list[1], true));
  EXPECT_TRUE(manager.IsRemoved(list[1]));
  // Taking the removal mark away twice succeeds both times.
  EXPECT_TRUE(manager.RemovePlugin(list[1], false));
  EXPECT_TRUE(manager.RemovePlugin(list[1], false));
  EXPECT_FALSE(manager.IsRemoved(list[1]));

  // The settings folder has the name of the plug-in's folder, "plain", and a reset deletes it
  // whole.
  plugin_tests::WriteFile(Configs() + "/plain/config.xml", "<configuration/>");
  EXPECT_TRUE(manager.ResetPlugin(list[1]));
  EXPECT_FALSE(plugin_tests::Exists(Configs() + "/plain"));

  Helvar::Plugin* null = nullptr;
  EXPECT_FALSE(manager.RemovePlugin(null, true));
  EXPECT_FALSE(manager.ResetPlugin(null));
  EXPECT_EQ(manager.GetPluginUID(null), "");
  EXPECT_EQ(manager.AddEventListener(nullptr), Helvar::E_INVALIDARG);
  // The first removal gives the listener's reference back; the second finds nothing to remove and
  // must not release again, or the count in TearDown would be off.
  EXPECT_EQ(manager.RemoveEventListener(&listener_), Helvar::S_OK);
  EXPECT_EQ(manager.RemoveEventListener(&listener_), Helvar::E_FAIL);
}

// The data source can outlive the manager. It must find the module of an initialised plug-in while
// the manager exists and fail cleanly once it is gone.
TEST_F(PluginEnableTest, CoreDataSourceFindsModulesOfInitialisedPluginsWhileTheManagerExists) {
  AddPlugin("good", "good");
  AddPlugin("unchecked", "idle");
  PluginManager& manager = Start();
  const auto list = manager.GetPluginList();
  ASSERT_TRUE(manager.EnablePlugin(list[0], true));

  Helvar::datasources::DataCollection* collection = nullptr;
  ASSERT_EQ(Helvar::datasources::DataCollectionObject::Create(&HLV_MODULE, nullptr, HLV_ID_IDataSource,
                                                              reinterpret_cast<void**>(&collection)),
            Helvar::S_OK);
  Helvar::IData* core = nullptr;
  ASSERT_EQ(collection->GetData(1, &core), Helvar::S_OK);
  const wxString running = manager.GetPluginUID(list[0]);
  const wxString idle = manager.GetPluginUID(list[1]);
  EXPECT_EQ(core->Update(0, running.wc_str()), Helvar::S_OK);
  EXPECT_EQ(core->Update(0, idle.wc_str()), Helvar::E_FAIL);  // never initialised

  // Runs while `core` is still held, so the next Update has no manager to ask. TearDown calls
  // Cleanup a second time.
  PluginManager::Cleanup();
  EXPECT_EQ(core->Update(0, running.wc_str()), Helvar::E_FAIL);
  core->Release();
  collection->Release();
}

}  // namespace
