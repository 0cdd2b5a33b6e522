// The layout file on its own: what a load falls back to and what a save
// refuses to write.
#include "shell/theme/LauncherLayout.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <regex>

#include "StdoutCapture.h"
#include "ThemeTestSupport.h"
#include "helvar/Log.h"
#include "platform/files/tests/TempFolder.h"

namespace Helvar::testing {
namespace {

// Two temporary folders keep the generated samples apart from the folder under test, so a listing
// of folder_ shows just what the test and the layout put there.
class LauncherLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Several tests look for "[W]" and "[E]" lines on standard output, so the level has to let
    // warnings through.
    Log::INSTANCE.SetLogLevel(LOG::WARNING);
    WriteLayoutFixtures(fixtures_.path());
  }
  std::string Fixture(const std::string& name) const { return fixtures_.path() + "/" + name; }
  std::string InFolder(const std::string& name) const { return folder_.path() + "/" + name; }

  TempFolder fixtures_;
  TempFolder folder_;
  // Members are built in the order they are declared, and layout_ takes the path of folder_, so it
  // has to stay below it.
  LauncherLayout layout_{wxString::FromUTF8(folder_.path())};
};

TEST_F(LauncherLayoutTest, TwoBreakagesKeepTwoCopies) {
  // The digits are a time stamp down to the second. Two copies made within one second would share
  // a name, so the later one gets "-2"; the suffix is optional here because the clock may tick
  // over between the two loads.
  const std::regex backup_name(R"(Launcher\.xml\.broken-\d{8}-\d{6}(-2)?)");
  CopyFile(Fixture("broken.xml"), InFolder("Launcher.xml"));
  ASSERT_TRUE(layout_.Load());
  // The first load moved the broken file away, so this writes a new Launcher.xml with other bytes,
  // which lets the two copies be told apart.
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
  // Which copy sorts first depends on the stamps, so both lists are sorted and compared as sets. A
  // second copy written over the first would already have failed the size check.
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
  // The root lives on the stack and owns the nodes created under it, which its destructor frees.
  wxXmlNode root(wxXML_ELEMENT_NODE, "Launcher");
  wxXmlNode* menu = new wxXmlNode(&root, wxXML_ELEMENT_NODE, "menu");
  // A control character the toolkit writes as it is: not XML any more.
  new wxXmlNode(new wxXmlNode(menu, wxXML_ELEMENT_NODE, "item"), wxXML_TEXT_NODE, "", wxString(L"bell \x07"));
  StdoutCapture capture;
  EXPECT_FALSE(layout_.Save(&root));
  EXPECT_NE(capture.Text().find("Launcher layout not saved"), std::string::npos);
  // The old bytes must still be there, and the listing below shows that no half-written helper
  // file stays beside them.
  EXPECT_EQ(TempFolder::Read(InFolder("Launcher.xml")), before);
  EXPECT_EQ(FolderEntries(folder_.path()), std::vector<std::string>{"Launcher.xml"});
  // Save must hand the root back without an owner: anything that still held this stack node and
  // deleted it would corrupt memory.
  EXPECT_EQ(root.GetParent(), nullptr);
  EXPECT_FALSE(layout_.Save(nullptr));
}

TEST_F(LauncherLayoutTest, LayoutsTooDeepOrWithAnotherRootAreKeptAsideWholeAndThePresetServes) {
  // The closed variant is well-formed XML, 10 + 900,000 + 1,050,000 + 11 = 1,950,021 bytes, so its
  // depth alone can be the reason to refuse it. The cut one stops after 900,010 bytes with every
  // element still open.
  std::string deep;
  for (int i = 0; i < 150000; ++i) deep += "<menu>";
  deep = "<Launcher>" + deep;  // cut: the parser must refuse it by depth before its end
  std::string deepClosed = "<Launcher>";
  for (int i = 0; i < 150000; ++i) deepClosed += "<menu>";
  for (int i = 0; i < 150000; ++i) deepClosed += "</menu>";
  deepClosed += "</Launcher>";
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"150,000 levels", deepClosed},
      {"150,000 levels, cut", deep},
      {"root in other case", TempFolder::Read(Fixture("lowercase_root.xml"))},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own folder and layout, otherwise the copy kept for one row would be
    // counted in the next.
    TempFolder folder;
    const LauncherLayout layout(wxString::FromUTF8(folder.path()));
    TempFolder::Write(folder.path() + "/Launcher.xml", row.bytes);
    CopyFile(Fixture("preset.xml"), folder.path() + "/Launcher.xml.preset");
    StdoutCapture capture;
    const std::unique_ptr<wxXmlNode> root = layout.Load();
    const std::string log = capture.Text();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "Launcher");
    ASSERT_TRUE(root->GetChildren());
    // The name "shipped" comes from the preset; the built-in tree would also have a root called
    // Launcher, so the root's name alone would not tell them apart.
    EXPECT_EQ(root->GetChildren()->GetAttribute("name"), "shipped");
    const std::vector<std::string> names = FolderEntries(folder.path());
    ASSERT_EQ(names.size(), 2u);
    // Names come sorted and ".broken" precedes ".preset", so the first entry is the copy.
    // Comparing it with the whole row shows that even a file of nearly 2 MB is kept uncut.
    EXPECT_EQ(TempFolder::Read(folder.path() + "/" + names[0]), row.bytes);
    EXPECT_NE(log.find("does not parse; kept as"), std::string::npos) << log;
  }
}

// A pipe where the layout belongs is neither read (it would wait for a
// writer) nor written over; the preset serves, and each step says so.
TEST_F(LauncherLayoutTest, APipeAsTheLayoutIsNeitherReadNorWrittenOver) {
  ASSERT_EQ(mkfifo(InFolder("Launcher.xml").c_str(), 0644), 0);
  CopyFile(Fixture("preset.xml"), InFolder("Launcher.xml.preset"));
  StdoutCapture capture;
  const std::unique_ptr<wxXmlNode> root = layout_.Load();
  ASSERT_TRUE(root);
  ASSERT_TRUE(root->GetChildren());
  EXPECT_EQ(root->GetChildren()->GetAttribute("name"), "shipped");
  // The tree just loaded is a good one, so the refusal can only come from what stands at the path.
  EXPECT_FALSE(layout_.Save(root.get()));
  // The whole output is compared, so one warning from the load and one error from the save are all
  // that may appear.
  EXPECT_EQ(capture.Text(), "[W] <Helvar> : Launcher layout \"" + InFolder("Launcher.xml") +
                                "\" is not a regular file (a pipe, a device or a folder): it is not read; using the "
                                "default.\n[E] <Helvar> : Launcher layout \"" + InFolder("Launcher.xml") +
                                "\" is not saved: Not a regular file.\n");
  // stat looks at the entry without opening it, so it does not wait for a writer as a read of the
  // pipe would.
  struct stat info {};
  ASSERT_EQ(stat(InFolder("Launcher.xml").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(FolderEntries(folder_.path()), (std::vector<std::string>{"Launcher.xml", "Launcher.xml.preset"}));
}

// Load and save as the theme does, three times over.
TEST_F(LauncherLayoutTest, ALayoutSavedAgainAndAgainReadsTheSameAndStopsChanging) {
  const struct {
    const char* name;
    const char* bytes;
    const char* caption;  // the first item's <name>
  } rows[] = {
      {"stray text in a menu", "<Launcher version=\"1.2\"><menu>stray<item><name>A</name></item></menu></Launcher>",
       "A"},
      {"a caption of one blank", "<Launcher version=\"1.2\"><menu><item><name> </name></item></menu></Launcher>",
       " "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder::Write(InFolder("Launcher.xml"), row.bytes);
    std::vector<std::string> saves;
    for (int round = 0; round < 3; ++round) {
      const std::unique_ptr<wxXmlNode> root = layout_.Load();
      ASSERT_TRUE(root);
      const wxXmlNode* menu = root->GetChildren();
      ASSERT_TRUE(menu);
      // In the first row the text "stray" may come back as a node ahead of the item, so the search
      // passes over whatever is not an element.
      const wxXmlNode* item = menu->GetChildren();
      while (item && item->GetType() != wxXML_ELEMENT_NODE) item = item->GetNext();
      ASSERT_TRUE(item);
      EXPECT_EQ(item->GetChildren()->GetNodeContent(), row.caption) << "round " << round;
      ASSERT_TRUE(layout_.Save(root.get()));
      saves.push_back(TempFolder::Read(InFolder("Launcher.xml")));
    }
    // The first save may lay the text out differently from the hand-written input, so saves[0] is
    // not compared. From the second save on, the bytes have to stay the same.
    EXPECT_EQ(saves[2], saves[1]);
    EXPECT_EQ(FolderEntries(folder_.path()), std::vector<std::string>{"Launcher.xml"});
  }
}

}  // namespace
}  // namespace Helvar::testing
