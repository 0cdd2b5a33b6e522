// A plug-in's own message catalog, found in its folder's "Locales".
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/translation.h>

#include "PluginTestSupport.h"
#include "helvar/Log.h"
#include "helvar/PluginManager.h"

namespace {

using Helvar::PluginManager;

class PluginTranslationTest : public plugin_tests::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // Only errors are logged here; this test checks translations and not messages.
    Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::ERROR);
    auto* translations = new wxTranslations;
    // A fixed language keeps the result independent of the system's locale.
    translations->SetLanguage("de");
    wxTranslations::Set(translations);  // owned by wxWidgets from here
  }
  void TearDown() override {
    PluginManager::Cleanup();
    // Setting null deletes the object installed in `SetUp`, so the German setting does not leak
    // into later tests.
    wxTranslations::Set(nullptr);
    ProgramFolderTest::TearDown();
  }
};

TEST_F(PluginTranslationTest, CatalogOfThePluginFolderTranslatesItsDomain) {
  AddPlugin("good", "greeter");
  plugin_tests::MakeFolders(Plugins() + "/greeter/Locales");
  std::filesystem::copy_file(std::string(HLV_PLUGIN_FIXTURE_DIR) + "/catalogs/de.mo",
                             Plugins() + "/greeter/Locales/de.mo");
  // The second plug-in has no "Locales" folder, which makes it the counterexample.
  AddPlugin("unchecked", "silent");

  ASSERT_TRUE(PluginManager::Initial(ProgramText()));
  PluginManager::GetInstance()->Startup();

  // The plug-in's folder name serves as the catalog domain, so "greeter" is translated.
  EXPECT_EQ(wxGetTranslation("Hello from the plug-in", "greeter"), "Hallo vom Plug-in");
  // The same text in a domain without a catalog comes back unchanged, so the German text is not
  // shared between plug-ins.
  EXPECT_EQ(wxGetTranslation("Hello from the plug-in", "silent"), "Hello from the plug-in");
  const wxArrayString languages = wxTranslations::Get()->GetAvailableTranslations("greeter");
  ASSERT_EQ(languages.size(), 1u);
  EXPECT_EQ(languages[0], "de");
  EXPECT_TRUE(wxTranslations::Get()->GetAvailableTranslations("silent").empty());
}

}  // namespace
