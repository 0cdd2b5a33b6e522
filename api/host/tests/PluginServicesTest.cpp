// Plug-in services, per-module settings files and the data picker, with a
// fixture plug-in in a temporary program folder.
#include <gtest/gtest.h>

#include "PluginTestSupport.h"
#include "api/host/tests/FakeSeams.h"
#include "api/itemformat/tests/XmlFixture.h"
#include "helvar/IConfig.h"
#include "helvar/Log.h"
#include "helvar/ModuleContext.h"
#include "helvar/PluginManager.h"
#include "helvar/api/HostServices.h"

namespace Helvar {
namespace {

using hlv::testing::RunCapture;

const char kGoodId[] = "5E570001-7E57-4A11-8000-000000000001";

class PluginServicesTest : public plugin_tests::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    Log::INSTANCE.SetLogLevel(LOG::ERROR);
    AddPlugin("good", "Good Plugin");
    ASSERT_TRUE(PluginManager::Initial(ProgramText()));
    PluginManager::GetInstance()->Startup();
    ASSERT_EQ(PrivateGetPluginList().size(), 1u);
    plugin_ = PrivateGetPluginList()[0];
  }
  void TearDown() override {
    PluginManager::Cleanup();
    ProgramFolderTest::TearDown();
  }
  std::string StateValue() const {
    std::string value;
    RunCapture({"xmllint", "--xpath",
                std::string("string(//config[@catalog=\"State\"]/property[@key=\"") + kGoodId + "\"]/@value)",
                Configs() + "/plugin.xml"},
               value);
    return value;
  }

  Plugin* plugin_ = nullptr;
};

TEST_F(PluginServicesTest, EnableStartsThePluginAndStoresTheChoice) {
  EXPECT_FALSE(PrivateIsPluginEnabled(plugin_));
  ASSERT_EQ(PrivateEnablePlugin(plugin_, true), S_OK);
  EXPECT_TRUE(PrivateIsPluginEnabled(plugin_));
  const std::string enabled = StateValue();
  ASSERT_EQ(PrivateEnablePlugin(plugin_, false), S_OK);
  EXPECT_FALSE(PrivateIsPluginEnabled(plugin_));
  const std::string disabled = StateValue();
  EXPECT_FALSE(enabled.empty());
  EXPECT_FALSE(disabled.empty());
  EXPECT_NE(enabled, disabled);
  EXPECT_EQ(PrivateEnablePlugin(nullptr, true), E_FAIL);
}

TEST_F(PluginServicesTest, FindByStrictIdText) {
  EXPECT_EQ(PrivateFindPlugin(kGoodId), plugin_);
  EXPECT_EQ(PrivateFindPlugin(wxString(kGoodId).Lower()), plugin_);
  EXPECT_EQ(PrivateFindPlugin(wxString("{") + kGoodId + "}"), nullptr);
  EXPECT_EQ(PrivateFindPlugin("not an id"), nullptr);
  PluginInfo info;
  EXPECT_EQ(PrivateGetPluginInfo(plugin_, info), S_OK);
  EXPECT_EQ(info.id, kGoodId);
  EXPECT_EQ(PrivateGetPluginInfo(nullptr, info), E_FAIL);
  PluginManager::Cleanup();
  EXPECT_EQ(PrivateFindPlugin(kGoodId), nullptr);
  EXPECT_TRUE(PrivateGetPluginList().empty());
  EXPECT_EQ(PrivateEnablePlugin(plugin_, true), E_FAIL);
}

TEST_F(PluginServicesTest, SettingsFilesLiveInThePluginsConfigFolder) {
  ASSERT_EQ(PrivateEnablePlugin(plugin_, true), S_OK);
  MODULE* module = PluginManager::GetInstance()->GetPluginModule(plugin_);
  ASSERT_NE(module, nullptr);
  const std::string folder = Configs() + "/Good Plugin";
  EXPECT_EQ(wxString(PrivateConfigPath(module)), wxString::FromUTF8(folder.c_str()));
  const struct {
    const wchar_t* name;
    const char* file;
  } rows[] = {{nullptr, "config.xml"}, {L"", "config.xml"}, {L"widgets", "widgets.xml"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    std::unique_ptr<IConfig> config(PrivateLoadConfig(row.name, module));
    ASSERT_TRUE(config);
    config->SetString("Test", "key", "value");
    ASSERT_TRUE(config->Save());
    std::string out;
    EXPECT_EQ(RunCapture({"xmllint", "--noout", folder + "/" + row.file}, out), 0);
  }
  EXPECT_EQ(PrivateLoadConfig(L"x", nullptr), nullptr);
  MODULE orphan{};
  EXPECT_EQ(PrivateLoadConfig(L"x", &orphan), nullptr);
  EXPECT_EQ(PrivateConfigPath(&orphan), nullptr);
}

TEST(PickData, OkFillsTheRecordCancelLeavesIt) {
  FakeDialogs dialogs;
  DataInfo info;
  info.value = 7;
  info.unit = "MB";
  dialogs.picked.value = 3;
  dialogs.picked.unit = "%";
  EXPECT_EQ(Hlv1PickData(nullptr, &info), S_OK);
  EXPECT_EQ(info.value, 3u);
  EXPECT_EQ(info.unit, "%");
  dialogs.ok = false;
  EXPECT_EQ(Hlv1PickData(nullptr, &info), S_FALSE);
  EXPECT_EQ(info.value, 3u);
  EXPECT_EQ(info.unit, "%");
  EXPECT_EQ(Hlv1PickData(nullptr, nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace Helvar
