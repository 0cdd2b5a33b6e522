// The folder browser on a folder of the test's own: what it lists and how
// rows are named, what an empty or missing folder gives, and the edit
// tray's commands and drops as file operations on disk that never touch
// the layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/prompts/tests/ScriptedPrompts.h"
#include "core/execute/tests/DesktopSandbox.h"
#include "helvar/api/ItemBase.h"
#include "helvar/api/ItemFormat.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "launcher/menu/FolderListing.h"
#include "launcher/menu/FolderMenu.h"
#include "launcher/menu/LauncherMenu.h"
#include "launcher/menu/TrayMenu.h"
#include "launcher/tests/ThemeTestSupport.h"
#include "platform/files/tests/TempFolder.h"

namespace zaq {
namespace {

namespace fs = std::filesystem;
using Helvar::UI::ItemBase;
using Helvar::UI::MenuBase;
using Helvar::UI::Point;
using Helvar::test::DesktopSandbox;

// Shows a FolderMenu on a temporary folder and compares its rows with what is on disk, before and
// after commands and drops. Show makes the menu and lets its opening finish; Names and Row then
// read the rows by their displayed names, and Command puts a row into editing before it sends the
// menu a command. TearDown checks after every test that the layout's modified flag, cleared in
// SetUp, is still clear. The desktop sandbox is registered here, while globals are set up and
// before the tests run; googletest owns it, and the pointer only gives the registration a place.
[[maybe_unused]] auto* const kDesktop = ::testing::AddGlobalTestEnvironment(new DesktopSandbox);

// The temporary stream is closed at the end of the statement, so the file is complete on disk when
// this returns. The folder must exist already.
void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

class FolderMenuTest : public test::CurrentThemeFixture {
 protected:
  void SetUp() override {
    CurrentThemeFixture::SetUp();
    // The flag is shared by all menus, so what an earlier test left in it must not reach the check
    // in TearDown.
    MenuBase::MarkModified(false);
    dir_ = fs::path(temp_.path()) / "shown";
    // Folders and files are made out of order, so a sorted list cannot come from the order of
    // creation.
    fs::create_directories(dir_ / "b");
    fs::create_directories(dir_ / "a");
    for (const char* file : {"x.tar.gz", ".hidden", "note.txt", "Ärger.txt"}) Touch(dir_ / fs::u8path(file));
  }
  void TearDown() override {
    // Null when the test has destroyed its menu itself. Destroying comes before the check, so a
    // change made while closing counts too.
    if (menu_) menu_->Destroy();
    EXPECT_FALSE(MenuBase::IsModified()) << "the folder browser never changes the layout";
    CurrentThemeFixture::TearDown();
  }
  // Replaces menu_ without destroying the one before: a test that calls this again must first
  // destroy the old menu and clear the pointer. The result of ShowAt is kept in shown_, since a
  // menu is returned even when nothing was shown. The clock goes on by a second each time and
  // never back.
  FolderMenu* Show(const fs::path& folder, std::uint32_t flags = 0) {
    menu_ = FolderMenu::Create(theme_->GetLauncherMenu(), wxString::FromUTF8(folder.u8string()), flags);
    EXPECT_TRUE(menu_);
    shown_ = menu_ && menu_->ShowAt(Point{400, 400});
    At(clock_ += 1000);
    return menu_;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (unsigned i = 0; i < menu_->GetItemCount(); ++i)
      names.push_back(menu_->GetItem(i)->GetName().ToStdString(wxConvUTF8));
    return names;
  }
  // Looks for the displayed name, so x.tar.gz is found as "x.tar" unless the menu was made with
  // extensions. Gives the first match, or null.
  ItemBase* Row(const std::string& name) const {
    for (unsigned i = 0; i < menu_->GetItemCount(); ++i)
      if (menu_->GetItem(i)->GetName() == wxString::FromUTF8(name)) return menu_->GetItem(i);
    return nullptr;
  }
  // The command acts on the row being edited, so Edit must come first. A missing row also gives
  // E_FAIL, the result of a cancelled prompt; the failed expectation tells the two apart.
  HLVRESULT Command(const std::string& row, int id) {
    ItemBase* item = Row(row);
    EXPECT_TRUE(item) << row;
    if (!item) return Helvar::E_FAIL;
    EXPECT_EQ(item->Edit(true), Helvar::S_OK);
    return menu_->OnCommand(id);
  }

  TempFolder temp_;
  fs::path dir_;
  FolderMenu* menu_ = nullptr;
  bool shown_ = false;
  std::uint32_t clock_ = 0;
};

TEST_F(FolderMenuTest, FoldersThenFilesSortedWithoutDotFiles) {
  Show(dir_);
  ASSERT_TRUE(shown_);
  // Only the last extension is dropped, so x.tar.gz becomes "x.tar". The umlaut comes last, as in
  // an order by character code: 196 for its first letter against 120 for x.
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "note", "x.tar", "Ärger"}));
  ItemBase* a = Row("a");
  EXPECT_EQ(a->GetType(), Helvar::ITEM_TYPE::FOLDER);
  EXPECT_EQ(a->GetFolder().ToStdString(wxConvUTF8), (dir_ / "a").string());
  ItemBase* note = Row("note");
  EXPECT_EQ(note->GetType(), Helvar::ITEM_TYPE::ACTION);
  EXPECT_EQ(note->GetCommand().ToStdString(wxConvUTF8), (dir_ / "note.txt").string()) << "rows hold absolute paths";

  // A file opens with the desktop's default application.
  const std::string record = DesktopSandbox::NewRecord();
  note->Select(true);
  const std::vector<std::string> lines = DesktopSandbox::WaitForRecord(record);
  ASSERT_EQ(lines.size(), 2u) << "the file was not opened";
  EXPECT_NE(lines[1].find("note.txt"), std::string::npos) << lines[1];
  // A file row does its work and does not stay selected.
  EXPECT_EQ(menu_->GetSelection(), nullptr);

  // A folder row opens the folder beside the list.
  ASSERT_EQ(a->Select(true), Helvar::S_OK);
  auto* inner = dynamic_cast<FolderMenu*>(a->GetMenu());
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->GetFolder().ToStdString(wxConvUTF8), (dir_ / "a").string());
  EXPECT_FALSE(inner->GetWindow()->IsShown()) << "an empty folder shows nothing";
}

TEST_F(FolderMenuTest, RowNamesKeepExtensionsOnlyWhenAsked) {
  const struct {
    const char* file;
    bool keep;
    const char* name;
  } cases[] = {{"archive.tar.gz", false, "archive.tar"}, {".profile", false, ".profile"}, {"README", false, "README"},
               {"archive.tar.gz", true, "archive.tar.gz"}, {"a.b.", false, "a.b"}};
  // The cut is made at the last dot: "archive.tar.gz" gives "archive.tar" and "a.b." loses only
  // its final dot. A dot at the very start is part of the name, so ".profile" stays whole.
  for (const auto& c : cases) EXPECT_EQ(FileRowName(c.file, c.keep), c.name) << c.file << " " << c.keep;
  Show(dir_, FolderMenu::WITH_EXTENSIONS);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "note.txt", "x.tar.gz", "Ärger.txt"}));
}

TEST_F(FolderMenuTest, AnEmptyOrMissingFolderShowsNothing) {
  fs::create_directories(dir_ / "empty");
  for (const fs::path& folder : {dir_ / "empty", dir_ / "missing"}) {
    Show(folder);
    EXPECT_FALSE(shown_) << folder;
    EXPECT_EQ(menu_->GetItemCount(), 0u) << folder;
    menu_->Destroy();
    // Cleared so that TearDown does not destroy the same menu again.
    menu_ = nullptr;
  }
}

TEST_F(FolderMenuTest, ShowingAgainReadsTheFolderAndClosesTheTrayAndTheSubFolder) {
  Show(dir_);
  // Gives the subfolder something to list; an empty one would open no window.
  Touch(dir_ / "a" / "inside.txt");
  ASSERT_EQ(Row("a")->Select(true), Helvar::S_OK);
  ListMenu* inner = dynamic_cast<ListMenu*>(Row("a")->GetMenu());
  ASSERT_TRUE(inner && inner->GetWindow()->IsShown());
  ASSERT_EQ(Row("note")->Edit(true), Helvar::S_OK);
  ASSERT_TRUE(menu_->GetTray());
  Touch(dir_ / "later.txt");
  ASSERT_TRUE(menu_->ShowAt(Point{400, 400}));
  EXPECT_TRUE(Row("later")) << "read again";
  // Checked before the clock moves: the tray starts closing within ShowAt, but its view is hidden
  // only once the closing has run.
  EXPECT_TRUE(menu_->GetTray()->IsClosing()) << "no tray stays without its row";
  At(clock_ += 1000);
  EXPECT_FALSE(menu_->GetTray()->GetView()->IsShown());
}

TEST_F(FolderMenuTest, TheTrayCreatesRenamesAndTrashesFiles) {
  Helvar::ScriptedPrompts prompts;
  Show(dir_);
  prompts.typedName = "Unknown.txt";
  ASSERT_EQ(Command("note", MenuBase::COMMAND_ADD), Helvar::S_OK);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "Unknown.txt"));
  ASSERT_TRUE(Row("Unknown"));
  EXPECT_EQ(Row("Unknown")->GetType(), Helvar::ITEM_TYPE::ACTION);
  // The rows were a, b, note, so the new one takes index 2 and note moves to 3.
  EXPECT_EQ(menu_->GetItemIndex(Row("Unknown")), 2u) << "at the edited row's place";
  // The same command makes a folder this time; only the typed name differs.
  prompts.typedName = "New Folder";
  ASSERT_EQ(Command("note", MenuBase::COMMAND_ADD), Helvar::S_OK);
  EXPECT_TRUE(fs::is_directory(dir_ / "New Folder"));
  ASSERT_TRUE(Row("New Folder"));
  EXPECT_EQ(Row("New Folder")->GetType(), Helvar::ITEM_TYPE::FOLDER);

  // A renamed folder opens its new path, even once it had opened the old.
  ItemBase* a = Row("a");
  Touch(dir_ / "a" / "inside.txt");
  ASSERT_EQ(a->Select(true), Helvar::S_OK);
  ASSERT_TRUE(a->GetMenu());
  a->Select(false);
  // Lets the deselected list finish closing before its folder is renamed.
  At(clock_ += 1000);
  prompts.typedName = "c";
  ASSERT_EQ(Command("a", MenuBase::COMMAND_MODIFY), Helvar::S_OK);
  EXPECT_TRUE(fs::is_directory(dir_ / "c"));
  ASSERT_TRUE(Row("c"));
  EXPECT_EQ(Row("c")->GetMenu(), nullptr) << "the list of the old path is gone";
  ASSERT_EQ(Row("c")->Select(true), Helvar::S_OK);
  auto* renamed = dynamic_cast<FolderMenu*>(Row("c")->GetMenu());
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->GetFolder().ToStdString(wxConvUTF8), (dir_ / "c").string());
  // The file put into "a" has moved along with the folder.
  EXPECT_EQ(renamed->GetItemCount(), 1u);
  Row("c")->Select(false);
  At(clock_ += 1000);

  // The row is named "x.tar", but the file removed is x.tar.gz: the command works on the row's
  // path, not on its name.
  ASSERT_EQ(Command("x.tar", MenuBase::COMMAND_REMOVE), Helvar::S_OK);
  EXPECT_FALSE(fs::exists(dir_ / "x.tar.gz"));
  EXPECT_TRUE(fs::exists(fs::path(DesktopSandbox::Root()) / "data/Trash/files/x.tar.gz")) << "in the trash";
  EXPECT_EQ(Row("x.tar"), nullptr);

  prompts.nameAnswer = 5101;  // cancelled
  EXPECT_EQ(Command("note", MenuBase::COMMAND_ADD), Helvar::E_FAIL);
  // Even the cancelled command has ended the editing, so one sent straight to the menu finds no
  // row to act on.
  EXPECT_EQ(menu_->OnCommand(MenuBase::COMMAND_ADD), 1) << "no edited row";
}

TEST_F(FolderMenuTest, ControlDropsCopyAndPlainDropsMove) {
  Show(dir_);
  wxArrayString paths;
  Helvar::UI::DROP_DATA data;
  // Only a pointer is kept, so paths added later are seen by the drops below; the effects are
  // asked for while the list is still empty.
  data.paths = &paths;
  const struct {
    std::uint32_t keys, allowed;
    Helvar::UI::DROP_TYPE type;
    unsigned index;
    Helvar::UI::DROP_RESULT effect;
  } effects[] = {
      {8, 3, Helvar::UI::DROP_TYPE_PATHS, MenuBase::NO_INDEX, Helvar::UI::DROP_RESULT_COPY},
      {0, 3, Helvar::UI::DROP_TYPE_PATHS, 2, Helvar::UI::DROP_RESULT_MOVE},
      {8, 2, Helvar::UI::DROP_TYPE_PATHS, 5, Helvar::UI::DROP_RESULT_MOVE},
      {0, 1, Helvar::UI::DROP_TYPE_PATHS, 0, Helvar::UI::DROP_RESULT_NONE},
      {0, 3, Helvar::UI::DROP_TYPE_PATHS, 6, Helvar::UI::DROP_RESULT_NONE},
      {0, 3, Helvar::UI::DROP_TYPE_TEXT, 0, Helvar::UI::DROP_RESULT_NONE},
  };
  // The folder shows five rows, so index 5, just past the last, is still accepted and 6 is not;
  // NO_INDEX is accepted too. With keys 8, allowed 3 gives a copy but allowed 2 falls back to a
  // move, while a plain drop with allowed 1 gives nothing rather than a copy.
  for (const auto& e : effects)
    EXPECT_EQ(menu_->GetDragEffect(e.keys, e.allowed, e.type, data, e.index), e.effect)
        << e.keys << " " << e.allowed << " " << e.type << " " << e.index;

  const fs::path outside = fs::path(temp_.path()) / "elsewhere";
  fs::create_directories(outside);
  Touch(outside / "copied.txt");
  Touch(outside / "moved.txt");
  paths.push_back(wxString::FromUTF8((outside / "copied.txt").string()));
  ASSERT_TRUE(menu_->OnDrop(Helvar::UI::DROP_RESULT_COPY, Helvar::UI::DROP_TYPE_PATHS, data, 0));
  EXPECT_TRUE(fs::exists(outside / "copied.txt"));
  EXPECT_TRUE(fs::exists(dir_ / "copied.txt"));
  // Replaces the single entry, so the second drop does not carry the copied file again.
  paths[0] = wxString::FromUTF8((outside / "moved.txt").string());
  ASSERT_TRUE(menu_->OnDrop(Helvar::UI::DROP_RESULT_MOVE, Helvar::UI::DROP_TYPE_PATHS, data, 0));
  EXPECT_FALSE(fs::exists(outside / "moved.txt"));
  EXPECT_TRUE(fs::exists(dir_ / "moved.txt"));
  EXPECT_TRUE(Row("copied") && Row("moved")) << "the list is read again";
}

}  // namespace
}  // namespace zaq
