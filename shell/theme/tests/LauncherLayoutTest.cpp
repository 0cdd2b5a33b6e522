// The layout file on its own: what a load falls back to and what a save
// refuses to write.
#include "shell/theme/LauncherLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "StdoutCapture.h"
#include "ThemeTestSupport.h"
#include "helvar/Log.h"
#include "platform/files/tests/TempFolder.h"

namespace Helvar::testing {
namespace {

class LauncherLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::INSTANCE.SetLogLevel(LOG::WARNING);
    WriteLayoutFixtures(fixtures_.path());
  }
  std::string Fixture(const std::string& name) const { return fixtures_.path() + "/" + name; }
  std::string InFolder(const std::string& name) const { return folder_.path() + "/" + name; }

  TempFolder fixtures_;
  TempFolder folder_;
  LauncherLayout layout_{wxString::FromUTF8(folder_.path())};
};

TEST_F(LauncherLayoutTest, TwoBreakagesKeepTwoCopies) {
  const std::regex backup_name(R"(Launcher\.xml\.broken-\d{8}-\d{6}(-2)?)");
  CopyFile(Fixture("broken.xml"), InFolder("Launcher.xml"));
  ASSERT_TRUE(layout_.Load());
  TempFolder::Write(InFolder("Launcher.xml"), "<Launcher><menu>");
  StdoutCapture capture;
  ASSERT_TRUE(layout_.Load());
  const std::string log = capture.Text();

  const std::vector<std::string> names = FolderEntries(folder_.path());
  ASSERT_EQ(names.size(), 2u);
  std::vector<std::string> contents;
  for (const std::string& name : names) {
    EXPECT_TRUE(std::regex_match(name, backup_name)) << name;
    contents.push_back(TempFolder::Read(InFolder(name)));
  }
  std::vector<std::string> expected = {"<Launcher><menu>", TempFolder::Read(Fixture("broken.xml"))};
  std::sort(contents.begin(), contents.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(contents, expected);
  // The warning names where the second copy went.
  EXPECT_TRUE(log.find("[W] <Helvar> : Launcher layout \"" + InFolder("Launcher.xml") + "\" does not parse; kept as \"") !=
              std::string::npos)
      << log;
}

TEST_F(LauncherLayoutTest, ABrokenPresetFallsBackToTheBuiltInTreeAndStays) {
  CopyFile(Fixture("broken.xml"), InFolder("Launcher.xml.preset"));
  const std::unique_ptr<wxXmlNode> root = layout_.Load();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetName(), "Launcher");
  ASSERT_TRUE(root->GetChildren());
  EXPECT_EQ(root->GetChildren()->GetName(), "menu");
  // The shipped default is never renamed or written.
  EXPECT_EQ(FolderEntries(folder_.path()), std::vector<std::string>{"Launcher.xml.preset"});
  EXPECT_EQ(TempFolder::Read(InFolder("Launcher.xml.preset")), TempFolder::Read(Fixture("broken.xml")));
}

TEST_F(LauncherLayoutTest, TextThatWouldNotParseIsNeverWritten) {
  CopyFile(Fixture("valid.xml"), InFolder("Launcher.xml"));
  const std::string before = TempFolder::Read(InFolder("Launcher.xml"));
  wxXmlNode root(wxXML_ELEMENT_NODE, "Launcher");
  wxXmlNode* menu = new wxXmlNode(&root, wxXML_ELEMENT_NODE, "menu");
  // A control character the toolkit writes as it is: not XML any more.
  new wxXmlNode(new wxXmlNode(menu, wxXML_ELEMENT_NODE, "item"), wxXML_TEXT_NODE, "", wxString(L"bell \x07"));
  StdoutCapture capture;
  EXPECT_FALSE(layout_.Save(&root));
  EXPECT_NE(capture.Text().find("Launcher layout not saved"), std::string::npos);
  EXPECT_EQ(TempFolder::Read(InFolder("Launcher.xml")), before);
  EXPECT_EQ(FolderEntries(folder_.path()), std::vector<std::string>{"Launcher.xml"});
  EXPECT_EQ(root.GetParent(), nullptr);
  EXPECT_FALSE(layout_.Save(nullptr));
}

}  // namespace
}  // namespace Helvar::testing
