// The theme manager with themes registered in the object manager and the
// layout in a temporary program folder: which layout the theme receives,
// what stays when something is refused, and what a save leaves on disk.
#include "helvar/ThemeManager.h"

#include <gtest/gtest.h>

#include <regex>

#include "StdoutCapture.h"
#include "core/utils/tests/ChildProcess.h"
#include "ThemeTestSupport.h"
#include "helvar/Identifiers.h"
#include "helvar/Log.h"
#include "helvar/ObjectManager.h"
#include "helvar/Utils.h"
#include "platform/files/tests/TempFolder.h"
#include "shell/theme/LayoutFolder.h"

namespace Helvar::testing {
namespace {

// The ids differ in their last byte alone, and the fields not set here are zero. Themes 1 to 3 get
// registered; a test that needs an unknown theme takes another number, such as 9.
UID ThemeId(std::uint8_t last) {
  UID id{};
  id.Data1 = 0x000503A0;
  id.Data2 = 0x7E57;
  id.Data4[7] = last;
  return id;
}

// The factories keep a reference to these records instead of a copy, so they have to outlive every
// factory; at namespace scope they do.
const OBJECT_INFO kFirstInfo{{1, 0, 0, 0}, HLV_ID_CTheme, ThemeId(1), {1, 0, 0, 0}, L"First", L"The first theme", nullptr};
const OBJECT_INFO kSecondInfo{{1, 0, 0, 0}, HLV_ID_CTheme, ThemeId(2), {1, 0, 0, 0}, L"Second", L"Never creates", nullptr};
const OBJECT_INFO kThirdInfo{{1, 0, 0, 0}, HLV_ID_CTheme, ThemeId(3), {1, 0, 0, 0}, L"Third", L"Refuses layouts", nullptr};

// Runs the real theme manager against three factories, one for each outcome: the first creates a
// theme that accepts its menu, the second fails to create, and the third creates a theme that
// refuses the menu. SetUp starts the utilities, the object manager and the theme manager in that
// order, and TearDown stops them in reverse. Tests put layout files into the current folder, load
// a theme by id, then look at the factory's record and at the files left on disk.
class ThemeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::INSTANCE.SetLogLevel(LOG::WARNING);
    WriteLayoutFixtures(fixtures_.path());
    ASSERT_TRUE(Utils::Initial());
    ASSERT_TRUE(ObjectManager::Initial());
    ASSERT_TRUE(ThemeManager::Initial());
    // The folder is set after the manager exists and still takes effect, because the tests load
    // their layout later.
    UseFolder(program_.path());
    Register(first_);
    Register(second_);
    Register(third_);
  }
  void TearDown() override {
    // The manager goes first so that it lets go of its theme before the counts below are read.
    ThemeManager::Cleanup();
    ObjectManager::Cleanup();
    Utils::Cleanup();
    SetLayoutFolderForTesting(wxString());
    // A theme's destructor counts down in its factory's record, so the fixture gives up its own
    // reference to the factory only after the themes are gone.
    for (RecordingThemeFactory* factory : {first_, second_, third_}) {
      EXPECT_EQ(factory->record.alive, 0) << "every theme was released";
      factory->Release();
    }
  }
  void Register(RecordingThemeFactory* factory) {
    const OBJECT_INFO* info = factory->GetInfo();
    ASSERT_EQ(ObjectManager::INSTANCE->Register(&HLV_MODULE, info->classId, info->objectId, factory), S_OK);
  }
  void UseFolder(const std::string& folder) {
    // Remembered so that InFolder follows a test that moves to another folder.
    folder_ = folder;
    SetLayoutFolderForTesting(wxString::FromUTF8(folder));
  }
  std::string Fixture(const std::string& name) const { return fixtures_.path() + "/" + name; }
  std::string InFolder(const std::string& name) const { return folder_ + "/" + name; }
  ThemeManager& manager() { return *ThemeManager::INSTANCE; }
  // The cast holds because each theme registered here comes from a RecordingThemeFactory. Call it
  // only while a theme is loaded, since the pointer is dereferenced unchecked.
  RecordingTheme& theme() { return *static_cast<RecordingTheme*>(manager().GetTheme()); }
  // The user added an item (the toolkit puts a node made with a parent
  // first) and the launcher hides: the theme saves.
  HLVRESULT SaveEdited(const wxString& title) {
    new wxXmlNode(new wxXmlNode(theme().menu(), wxXML_ELEMENT_NODE, "item"), wxXML_TEXT_NODE, "", title);
    // Without the mark the theme's SaveLauncher returns E_FAIL before it reaches the manager, and
    // each attempt clears the mark again.
    theme().MarkModified();
    return theme().SaveLauncher(manager().GetLayoutRoot(), &manager());
  }

  TempFolder fixtures_;
  TempFolder program_;
  std::string folder_;
  RecordingThemeFactory* first_ = new RecordingThemeFactory(kFirstInfo, S_OK, S_OK);
  RecordingThemeFactory* second_ = new RecordingThemeFactory(kSecondInfo, E_FAIL, S_OK);
  RecordingThemeFactory* third_ = new RecordingThemeFactory(kThirdInfo, S_OK, E_FAIL);
};

TEST_F(ThemeManagerTest, TheThemeGetsTheFirstElementOfTheLayoutItFinds) {
  struct Row {
    const char* name;
    const char* layout;  // fixture copied to Launcher.xml, or null
    const char* preset;  // fixture copied to Launcher.xml.preset, or null
    bool loads;
    std::vector<wxString> menus;  // what CreateLauncher was handed
    const char* first_item;
  };
  // The built-in row expects "menu" because that element has no name attribute and the recording
  // theme then notes the element's own name. Its single item is empty, hence the empty first item.
  const Row rows[] = {
      {"user layout", "valid.xml", "preset.xml", true, {"user"}, "Terminal"},
      {"preset when no layout", nullptr, "preset.xml", true, {"shipped"}, "Help"},
      {"built-in when neither", nullptr, nullptr, true, {"menu"}, ""},
      {"comment before the menu", "comment_first.xml", nullptr, true, {"noted"}, "Editor"},
      // A root the launcher cannot show is a broken layout: the preset serves.
      {"root in other case", "lowercase_root.xml", "preset.xml", true, {"shipped"}, "Help"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    UseFolder(folder.path());
    if (row.layout) CopyFile(Fixture(row.layout), InFolder("Launcher.xml"));
    if (row.preset) CopyFile(Fixture(row.preset), InFolder("Launcher.xml.preset"));
    // A second Initial replaces the manager, so no theme or root from the row before is carried
    // over.
    ASSERT_TRUE(ThemeManager::Initial());
    // Only the menus are cleared. The first items pile up from row to row, which is why the check
    // below takes the last one.
    first_->record.menus.clear();
    EXPECT_EQ(manager().LoadTheme(HLV_ID_NULL), row.loads);
    EXPECT_EQ(first_->record.menus, row.menus);
    if (!row.loads) {
      EXPECT_EQ(manager().GetTheme(), nullptr);
      EXPECT_EQ(first_->record.alive, 0);
      continue;
    }
    EXPECT_EQ(first_->record.first_items.back(), row.first_item);
    // The manager keeps the root, the theme the menu.
    wxXmlNode* root = manager().GetLayoutRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "Launcher");
    EXPECT_EQ(root->GetAttribute("version"), "1.2");
    ASSERT_NE(theme().menu(), nullptr);
    // The theme deletes its menu itself, so a menu still linked below the root would be freed
    // twice.
    EXPECT_EQ(theme().menu()->GetParent(), nullptr);
    for (wxXmlNode* child = root->GetChildren(); child; child = child->GetNext())
      EXPECT_NE(child->GetType(), wxXML_ELEMENT_NODE) << "element " << child->GetName() << " left in the root";
  }
}

TEST_F(ThemeManagerTest, NeitherFileGivesOneEmptyItemAndTheFirstSaveWritesAWholeFile) {
  ASSERT_TRUE(manager().LoadTheme(HLV_ID_NULL));
  wxXmlNode* menu = theme().menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetName(), "menu");
  ASSERT_NE(menu->GetChildren(), nullptr);
  EXPECT_EQ(menu->GetChildren()->GetName(), "item");
  // The built-in item has no fields at all, and the next check shows that it is the only one.
  EXPECT_EQ(menu->GetChildren()->GetChildren(), nullptr);
  EXPECT_EQ(menu->GetChildren()->GetNext(), nullptr);

  // The new item goes in front of the empty one, so the file should hold two items with this title
  // in the first. The letters outside ASCII test the encoding on the way to disk.
  ASSERT_EQ(SaveEdited(L"Caf\u00e9 \u4e2d"), S_OK);
  EXPECT_EQ(manager().GetLayoutRoot()->GetChildren(), nullptr) << "the menu went back to the theme";
  // An independent parser judges the file; exit status 0 means it is well-formed.
  EXPECT_EQ(RunProgram({"xmllint", "--noout", InFolder("Launcher.xml")}), 0);
  // Python reads back what was written.
  const std::string check =
      "import sys, xml.etree.ElementTree as ET\n"
      "r = ET.parse(sys.argv[1]).getroot()\n"
      "items = r.findall('menu/item')\n"
      "sys.exit(0 if r.tag == 'Launcher' and r.get('version') == '1.2' and len(items) == 2"
      " and items[0].text == 'Caf\\u00e9 \\u4e2d' else 1)\n";
  // The doubled backslashes in the script reach Python as escapes, so the script is plain ASCII
  // and Python builds the expected letters itself. Any mismatch ends with status 1, and the file's
  // text is then printed.
  EXPECT_EQ(RunProgram({"/usr/bin/python3", "-c", check, InFolder("Launcher.xml")}), 0)
      << TempFolder::Read(InFolder("Launcher.xml"));
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"Launcher.xml"});
}

TEST_F(ThemeManagerTest, AnUnparsableLayoutIsKeptBesideAndThePresetTakesOver) {
  CopyFile(Fixture("broken.xml"), InFolder("Launcher.xml"));
  CopyFile(Fixture("preset.xml"), InFolder("Launcher.xml.preset"));
  StdoutCapture capture;
  ASSERT_TRUE(manager().LoadTheme(ThemeId(1)));
  const std::string log = capture.Text();
  EXPECT_EQ(first_->record.menus, std::vector<wxString>{"shipped"});

  const std::vector<std::string> names = FolderEntries(folder_);
  ASSERT_EQ(names.size(), 2u);
  // With a single breakage there is no name to collide with, so the pattern leaves no room for a
  // "-2" suffix.
  EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(Launcher\.xml\.broken-\d{8}-\d{6})"))) << names[0];
  EXPECT_EQ(names[1], "Launcher.xml.preset");
  EXPECT_EQ(TempFolder::Read(InFolder(names[0])), TempFolder::Read(Fixture("broken.xml")));
  EXPECT_NE(log.find("[W] <Helvar> : Launcher layout \"" + InFolder("Launcher.xml") + "\" does not parse; kept as \"" +
                     InFolder(names[0]) + "\", using the default."),
            std::string::npos)
      << log;

  // The next save writes a new layout and leaves the copy alone.
  ASSERT_EQ(SaveEdited("new"), S_OK);
  EXPECT_EQ(TempFolder::Read(InFolder(names[0])), TempFolder::Read(Fixture("broken.xml")));
  EXPECT_EQ(RunProgram({"xmllint", "--noout", InFolder("Launcher.xml")}), 0);
}

TEST_F(ThemeManagerTest, ARefusedLayoutOrThemeLeavesThePreviousOnesActive) {
  CopyFile(Fixture("valid.xml"), InFolder("Launcher.xml"));
  ASSERT_TRUE(manager().LoadTheme(ThemeId(1)));
  ITheme* active = manager().GetTheme();
  wxXmlNode* root = manager().GetLayoutRoot();

  // The three loads fail at different stages: when the menu is handed over, when the theme is
  // created, and when its id is looked up.
  EXPECT_FALSE(manager().LoadTheme(ThemeId(3)));  // its CreateLauncher refuses
  // The third theme was handed a menu of its own from a fresh load, while the active theme still
  // owns the earlier one. A failed load must therefore drop its new tree and leave the old one
  // alone.
  EXPECT_EQ(third_->record.menus, std::vector<wxString>{"user"});
  EXPECT_FALSE(manager().LoadTheme(ThemeId(2)));  // does not create
  EXPECT_FALSE(manager().LoadTheme(ThemeId(9)));  // not registered

  // Pointers are compared, not just contents: the same theme and root must still be in place, not
  // equal ones built again.
  EXPECT_EQ(manager().GetTheme(), active);
  EXPECT_EQ(manager().GetLayoutRoot(), root);
  EXPECT_EQ(first_->record.alive, 1);
  EXPECT_EQ(third_->record.alive, 0);
  EXPECT_EQ(theme().menu()->GetAttribute("name"), "user");
}

TEST_F(ThemeManagerTest, ASaveOntoAFullDiskKeepsTheOldFileWhole) {
  TempFolder mount_point;
  // A real full file system when this user may mount one; otherwise the
  // same failure from a file-size limit in a child process.
  const bool mounted =
      RunProgram({"mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", mount_point.path()}) == 0;
  // Locals are destroyed in reverse order, so this guard unmounts before mount_point removes its
  // folder, also when an ASSERT leaves the test early.
  struct Unmount {
    bool mounted;
    std::string path;
    ~Unmount() {
      if (mounted) RunProgram({"umount", path});
    }
  } unmount{mounted, mount_point.path()};
  UseFolder(mount_point.path());
  CopyFile(Fixture("valid.xml"), InFolder("Launcher.xml"));
  const std::string before = TempFolder::Read(InFolder("Launcher.xml"));
  ASSERT_TRUE(manager().LoadTheme(HLV_ID_NULL));
  // 80,000 ASCII letters take 80,000 bytes in UTF-8, more than the 65,536 of the mounted disk and
  // the 4,096 of the file-size limit, so the save cannot fit either way.
  const wxString big(L'x', 80000);
  if (mounted) {
    // Fill what is left; the filler stays, as another program's data would.
    TempFolder::Write(InFolder("filler"), std::string(128 * 1024, 'f'));
    EXPECT_EQ(SaveEdited(big), E_FAIL);
  } else {
    std::printf("no tmpfs mount allowed here: the full disk is a file-size limit\n");
    // The edit and the save both happen in the child, which reports through its exit status: 0
    // when the save failed as expected.
    EXPECT_EQ(RunWithFileSizeLimit(4096, [&] { return SaveEdited(big) == E_FAIL ? 0 : 1; }), 0);
  }
  EXPECT_EQ(TempFolder::Read(InFolder("Launcher.xml")), before);
  // A temporary file from the failed save would show up here under some other name.
  for (const std::string& name : FolderEntries(folder_))
    EXPECT_TRUE(name == "Launcher.xml" || name == "filler") << name << " left behind";
}

TEST_F(ThemeManagerTest, TheListHoldsEveryThemeThatCreates) {
  wxVector<ThemeEntry> list;
  ASSERT_TRUE(manager().ListThemes(UI::Size{64, 48}, list));
  // The second theme is missing because it cannot be created. The third is listed although it
  // refuses layouts, as that shows only once it is handed a menu.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].objectId, ThemeId(1));
  EXPECT_EQ(list[0].name, "First");
  EXPECT_EQ(list[0].description, "The first theme");
  EXPECT_EQ(list[0].preview.GetWidth(), 64);
  EXPECT_EQ(list[0].preview.GetHeight(), 48);
  EXPECT_EQ(list[1].objectId, ThemeId(3));
  EXPECT_EQ(list[1].name, "Third");

  // With the object manager gone, listing and loading must return false instead of failing harder.
  // It is started again below so that TearDown finds what it expects to clean up.
  ObjectManager::Cleanup();
  EXPECT_FALSE(manager().ListThemes(UI::Size{64, 48}, list));
  EXPECT_FALSE(manager().LoadTheme(HLV_ID_NULL));
  ObjectManager::Initial();
}

TEST_F(ThemeManagerTest, LifeCycleLinesAndASecondInitialReplacesTheManager) {
  ASSERT_TRUE(manager().LoadTheme(HLV_ID_NULL));
  // Raised from the warning level of SetUp, because the life cycle lines are informational.
  Log::INSTANCE.SetLogLevel(LOG::INFORMATION);
  StdoutCapture capture;
  ASSERT_TRUE(ThemeManager::Initial());
  ThemeManager::Cleanup();
  // The order shows how the replacement goes: the second Initial warns, the old manager is cleaned
  // up, and only then is the new one reported ready. The last line belongs to the explicit
  // Cleanup.
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{
                                 "[I] <Helvar> : Initializing theme manager...",
                                 "[W] <Helvar> : Theme manager already initialized.",
                                 "[I] <Helvar> : Cleaning up theme manager...",
                                 "[I] <Helvar> : Theme manager initialized.",
                                 "[I] <Helvar> : Cleaning up theme manager...",
                             }));
  // The theme loaded at the start belonged to the replaced manager and must have gone with it.
  EXPECT_EQ(first_->record.alive, 0);
  // Leaves a manager in place for the Cleanup in TearDown.
  ASSERT_TRUE(ThemeManager::Initial());
}

}  // namespace
}  // namespace Helvar::testing
