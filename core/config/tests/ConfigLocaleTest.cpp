#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "ConfigFixture.h"
#include "ScopedEnv.h"
#include "helvar/ConfigXML.h"

namespace {

using Helvar::ConfigXML;

// Doubles follow the process's C locale, as the user's other programs do.
// The locale is compiled into the test's own folder, so the machine needs
// only the locale sources, not a generated de_DE.
class ConfigLocaleTest : public ConfigFolderTest {
 protected:
  void SetUp() override {
    ConfigFolderTest::SetUp();
    const std::string compiled = Path("locales");
    std::system(("mkdir -p '" + compiled + "' && localedef -i de_DE -f UTF-8 '" + compiled +
                 "/de_DE.UTF-8' >/dev/null 2>&1").c_str());
    locpath_ = std::make_unique<ScopedEnv>("LOCPATH", compiled.c_str());
    german_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    locpath_.reset();
    ConfigFolderTest::TearDown();
  }
  std::unique_ptr<ScopedEnv> locpath_;
  bool german_ = false;
};

TEST_F(ConfigLocaleTest, GermanLocaleStoresACommaAndReadsItBack) {
  if (!german_) GTEST_SKIP() << "de_DE.UTF-8 could not be compiled (are the locale sources installed?)";
  {
    ConfigXML config("locale.xml", Folder());
    ASSERT_TRUE(config.SetDouble("Graphic", "Ratio", 0.1234567));
    EXPECT_EQ(config.GetString("Graphic", "Ratio", ""), "0,123457");
    ASSERT_TRUE(config.Save());
  }
  const ConfigXML config("locale.xml", Folder());
  EXPECT_DOUBLE_EQ(config.GetDouble("Graphic", "Ratio", 0), 0.123457);
  EXPECT_NE(ReadBytes(Path("locale.xml")).find("value=\"0,123457\""), std::string::npos);
}

}  // namespace
