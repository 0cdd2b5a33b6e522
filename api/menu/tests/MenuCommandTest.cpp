// Selection and editing, running an item's action, and the edit tray.
#include <cstdlib>

#include "api/menu/tests/MenuTestSupport.h"
#include "api/menu/tests/TestCatalog.h"

namespace Helvar {
namespace UI {
namespace test {
namespace {

using hlv::testing::Parse;
using hlv::testing::Serialise;

// RecordActions comes after the base SetUp; from then on the tests count the runs that reach the
// filter in RecordingFilter::runs.
class MenuExecute : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    RecordActions();
  }
};

// One action item of type 5 with `extra`.
std::string ActionMenu(std::uint32_t extra, const std::string& command = "run-me") {
  // In extra, 1 asks before the run and 2 keeps the launcher shown. The second item has no action.
  return "<menu><item><name>Terminal</name><action><type>5</type><command>" + command + "</command><extra>" +
         std::to_string(extra) + "</extra></action></item><item><name>other</name></item></menu>";
}

// Each row is one way through ExecuteItemAction. A no (5104) stops before the run and returns 1; a
// yes (5103) or no question runs the action, and a result of S_OK then hides the launcher (false).
// With the keep bit, or a filter result of 1, the action has run but the launcher is told nothing.
TEST_F(MenuExecute, TheConfirmationTheKeepBitAndTheResultDecideWhatHappens) {
  const struct {
    const char* name;
    std::uint32_t extra;
    std::deque<int> answers;
    HLVRESULT filterResult;
    HLVRESULT result;
    std::size_t runs;
    std::vector<bool> shows;  // what the launcher was told after the input
  } rows[] = {
      {"no to the question", 1, {5104}, S_OK, 1, 0, {}},
      {"yes to the question", 1, {5103}, S_OK, S_OK, 1, {false}},
      {"no question", 0, {}, S_OK, S_OK, 1, {false}},
      {"keep bit", 2, {}, S_OK, S_OK, 1, {}},
      {"nothing was done", 0, {}, 1, 1, 1, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TestMenu* menu = Loaded(ActionMenu(row.extra));
    shell.answers = row.answers;
    // The recordings outlive a row, so they are emptied here; otherwise the second row would still
    // see the first row's question.
    shell.questions.clear();
    launcher.shows.clear();
    RecordingFilter::runs.clear();
    RecordingFilter::result = row.filterResult;
    ItemBase* item = menu->GetItem(0);
    EXPECT_EQ(menu->ExecuteItemAction(item, menu->GetItemActionEffect(item)), row.result);
    EXPECT_TRUE(launcher.shows.empty()) << "never while the input is handled";
    // The launcher hears of the result only in the event loop, so its calls are checked on both
    // sides of this Pump.
    Pump();
    EXPECT_EQ(launcher.shows, row.shows);
    ASSERT_EQ(RecordingFilter::runs.size(), row.runs);
    if (row.runs) {
      EXPECT_EQ(RecordingFilter::runs[0].file, L"run-me");
      EXPECT_EQ(RecordingFilter::runs[0].action, 5);
    }
    EXPECT_EQ(shell.questions.size(), row.extra & 1);
    if (row.extra & 1) {
      EXPECT_EQ(shell.questions[0], L"Alert|Execute item [ Terminal ] ?|33802");
    }
    EXPECT_FALSE(item->IsFreezing());
    Destroy(menu);
  }
}

TEST_F(MenuExecute, ControlHeldKeepsTheLauncher) {
  TestMenu* menu = Loaded(ActionMenu(0));
  ItemBase* item = menu->GetItem(0);
  EXPECT_EQ(menu->GetItemActionEffect(item), 0u);
  ASSERT_EQ(std::system("xdotool keydown ctrl"), 0);
  Pump();
  // The effect is taken while the key is down: 2, the keep bit, though the item's own extra is 0.
  // The run below comes after the key is up, so the launcher stays because of the value passed in
  // and not the keyboard.
  const std::uint32_t effect = menu->GetItemActionEffect(item);
  ASSERT_EQ(std::system("xdotool keyup ctrl"), 0);
  EXPECT_EQ(effect, 2u);
  EXPECT_EQ(menu->ExecuteItemAction(item, effect), S_OK);
  Pump();
  EXPECT_EQ(RecordingFilter::runs.size(), 1u);
  EXPECT_TRUE(launcher.shows.empty());
  Destroy(menu);
}

TEST_F(MenuExecute, AFailedActionWarnsAndKeepsTheLauncher) {
  RecordingFilter::result = E_FAIL;  // passed on to the default action, which cannot run it
  TestMenu* menu = Loaded("<menu><item><name>gone</name><action><type>1</type>"
                          "<command>/nonexistent/zaq-program</command></action></item></menu>");
  ItemBase* item = menu->GetItem(0);
  // A failure is negative and brings a warning, in contrast to the 1 of a run that did nothing.
  EXPECT_LT(menu->ExecuteItemAction(item, menu->GetItemActionEffect(item)), 0);
  Pump();
  EXPECT_EQ(shell.warnings, 1);
  EXPECT_TRUE(launcher.shows.empty());
  Destroy(menu);
}

// 0xFFFFFFFF means that there is nothing to run. The first item has an action of type 5, but being
// a sub-menu comes first.
TEST_F(MenuExecute, ItemsWithoutARunnableAction) {
  TestMenu* menu = Loaded("<menu><item><name>sub</name><type>1</type><action><type>5</type><command>x</command>"
                          "</action></item><item><name>plain</name></item></menu>");
  EXPECT_EQ(menu->GetItemActionEffect(menu->GetItem(0)), 0xFFFFFFFFu) << "a sub-menu";
  EXPECT_EQ(menu->GetItemActionEffect(menu->GetItem(1)), 0xFFFFFFFFu) << "action type 0";
  EXPECT_EQ(menu->GetItemActionEffect(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(menu->ExecuteItemAction(menu->GetItem(0), 0xFFFFFFFF), E_FAIL);
  EXPECT_EQ(menu->ExecuteItemAction(menu->GetItem(1), 0), E_FAIL);
  EXPECT_EQ(menu->ExecuteItemAction(nullptr, 0), E_FAIL);
  EXPECT_TRUE(RecordingFilter::runs.empty());
  Destroy(menu);
}

// The translation reads two strings where only the item's name is passed, so the question falls
// back to the msgid. The answer no ends the call with 1.
TEST_F(MenuExecute, AQuestionTranslatedWithOtherConversionsShowsTheMsgid) {
  Helvar::test::TestCatalog catalog("ui", "msgid \"Execute item [ %s ] ?\"\nmsgstr \"%s %s\"\n");
  TestMenu* menu = Loaded(ActionMenu(1));
  shell.answers = {5104};
  EXPECT_EQ(menu->ExecuteItemAction(menu->GetItem(0), 1), 1);
  ASSERT_EQ(shell.questions.size(), 1u);
  EXPECT_EQ(shell.questions[0], L"Alert|Execute item [ Terminal ] ?|33802");
  Destroy(menu);
}

class MenuSelection : public MenuFixture {};

// Selection and editing exclude each other, and each has at most one item. A new one ends both the
// earlier one of its kind and the other state: editing a lets go of b, selecting the third item
// ends the editing of b.
TEST_F(MenuSelection, OneSelectedAndOneEditedItem) {
  TestMenu* menu = Loaded(MenuOf({"a", "b", "c"}));
  ItemBase* a = menu->GetItem(0);
  ItemBase* b = menu->GetItem(1);
  ASSERT_EQ(a->Select(true), S_OK);
  EXPECT_EQ(menu->GetSelection(), a);
  ASSERT_EQ(b->Select(true), S_OK);
  EXPECT_EQ(menu->GetSelection(), b);
  EXPECT_EQ(a->GetState(), ButtonBase::NORMAL) << "the previous selection let go";

  ASSERT_EQ(a->Edit(true), S_OK);
  EXPECT_EQ(menu->GetEditing(), a);
  EXPECT_EQ(menu->GetSelection(), nullptr) << "editing ends the selection";
  EXPECT_EQ(b->GetState(), ButtonBase::NORMAL);
  EXPECT_FALSE(a->GetView()->IsEnabled()) << "disabled while edited";
  ASSERT_EQ(b->Edit(true), S_OK);
  EXPECT_EQ(menu->GetEditing(), b);
  EXPECT_EQ(a->GetState(), ButtonBase::NORMAL);
  EXPECT_TRUE(a->GetView()->IsEnabled());
  ASSERT_EQ(menu->GetItem(2)->Select(true), S_OK);
  EXPECT_EQ(menu->GetEditing(), nullptr) << "selecting ends editing";
  EXPECT_EQ(b->GetState(), ButtonBase::NORMAL);
  EXPECT_FALSE(menu->IsSwitchingSelection());
  EXPECT_FALSE(menu->IsSwitchingEditing());
  Destroy(menu);
}

TEST_F(MenuSelection, EditingIsRefusedOnSystemItemsAndWhileLocked) {
  TestMenu* menu = Loaded(MenuOf({"a", "b"}));
  menu->GetItem(1)->SetType(ItemBase::SYSTEM_BIT);
  EXPECT_EQ(menu->GetItem(1)->Edit(true), E_FAIL);
  EXPECT_EQ(shell.warnings, 1);
  launcher.state = 3;  // shown and locked
  // Item 0 is an ordinary item, so here the lock alone causes the refusal.
  EXPECT_EQ(menu->GetItem(0)->Edit(true), E_FAIL);
  EXPECT_EQ(shell.warnings, 2);
  EXPECT_EQ(menu->GetEditing(), nullptr);
  // The launcher is still locked, yet with nothing edited the answer is 1 and not E_FAIL.
  EXPECT_EQ(menu->OnCommand(MenuBase::COMMAND_REMOVE), 1) << "nothing is edited";
  Destroy(menu);
}

class MenuEditTray : public MenuFixture {
 protected:
  // Edits item `index` and runs `command` on it.
  HLVRESULT Run(TestMenu& menu, unsigned index, int command) {
    // The command acts on the item being edited, so Edit comes first. It is an EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(menu.GetItem(index)->Edit(true), S_OK);
    return menu.OnCommand(command);
  }
  static std::vector<std::string> Names(const TestMenu& menu) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < menu.GetItemCount(); ++i) names.push_back(menu.GetItem(i)->GetName().ToStdString());
    return names;
  }
};

TEST_F(MenuEditTray, AddPutsUnknownBeforeTheEditedItem) {
  TestMenu* menu = Loaded(MenuOf({"a", "b"}));
  menu->changes.clear();
  EXPECT_EQ(Run(*menu, 1, MenuBase::COMMAND_ADD), S_OK);
  EXPECT_EQ(Names(*menu), (std::vector<std::string>{"a", "Unknown", "b"}));
  EXPECT_EQ(menu->changes, (std::vector<std::size_t>{3}));
  EXPECT_TRUE(MenuBase::IsModified());
  EXPECT_EQ(menu->GetEditing(), nullptr) << "editing ended first";
  Destroy(menu);
}

TEST_F(MenuEditTray, RemoveAndMoveOfTheLastNonSystemItemAreRefused) {
  TestMenu* menu = Loaded(MenuOf({"a", "b", "settings"}));
  // The system bit takes this item out of the count: after a is gone two items remain, but b is
  // the last ordinary one and can be neither removed nor moved.
  menu->GetItem(2)->SetType(ItemBase::SYSTEM_BIT | 1);
  EXPECT_EQ(Run(*menu, 0, MenuBase::COMMAND_REMOVE), S_OK);
  EXPECT_EQ(Names(*menu), (std::vector<std::string>{"b", "settings"}));
  EXPECT_TRUE(MenuBase::IsModified());
  // Reset so that the mark would show a change made by the refused commands.
  MenuBase::MarkModified(false);
  EXPECT_EQ(Run(*menu, 0, MenuBase::COMMAND_REMOVE), E_FAIL);
  EXPECT_EQ(Run(*menu, 0, MenuBase::COMMAND_MOVE), E_FAIL);
  EXPECT_EQ(shell.warnings, 2);
  EXPECT_EQ(Names(*menu), (std::vector<std::string>{"b", "settings"}));
  EXPECT_FALSE(MenuBase::IsModified());
  EXPECT_EQ(Run(*menu, 0, 0x10009), 1) << "an unknown command";
  Destroy(menu);
}

TEST_F(MenuEditTray, CommandsWhileLockedAreRefused) {
  TestMenu* menu = Loaded(MenuOf({"a", "b"}));
  // Editing starts before the lock, since a locked launcher would refuse it; the command then
  // fails, ends the editing and adds nothing.
  ASSERT_EQ(menu->GetItem(0)->Edit(true), S_OK);
  launcher.state = 3;
  EXPECT_EQ(menu->OnCommand(MenuBase::COMMAND_ADD), E_FAIL);
  EXPECT_EQ(shell.warnings, 1);
  EXPECT_EQ(menu->GetItemCount(), 2u);
  EXPECT_EQ(menu->GetEditing(), nullptr);
  EXPECT_FALSE(MenuBase::IsModified());
  Destroy(menu);
}

TEST_F(MenuEditTray, ModifyReloadsTheItemAndDropsAStaleSubMenu) {
  TestMenu* menu = Loaded("<menu><item><name>box</name><type>1</type><menu><item><name>in</name></item></menu>"
                          "</item><item><name>b</name></item></menu>");
  ItemBase* item = menu->GetItem(0);
  TestMenu* sub = TestMenu::Make({}, menu);
  item->SetMenu(sub);
  // The item holds the menu from here on, so the test gives up its own reference from Make.
  sub->Release();

  dialogs.ok = false;
  EXPECT_EQ(Run(*menu, 0, MenuBase::COMMAND_MODIFY), 1) << "cancelled";
  EXPECT_EQ(item->GetMenu(), sub);
  EXPECT_FALSE(MenuBase::IsModified());

  dialogs.ok = true;
  dialogs.edited.name = "folder";
  dialogs.edited.type = 2;
  dialogs.edited.folderPath = "/tmp";
  // The type goes from 1 to 2, so the menu held for the old type no longer fits and the question
  // is put first.
  shell.answers = {5103};  // yes, drop the old sub-menu
  EXPECT_EQ(Run(*menu, 0, MenuBase::COMMAND_MODIFY), S_OK);
  EXPECT_EQ(item->GetName(), "folder");
  EXPECT_EQ(item->GetType(), 2u);
  EXPECT_EQ(item->GetFolder(), "/tmp");
  EXPECT_EQ(item->GetMenu(), nullptr) << "the type changed";
  EXPECT_TRUE(MenuBase::IsModified());
  // The cancelled call counts too, hence two entries.
  EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"EditItem", "EditItem"}));
  Destroy(menu);
}

}  // namespace
}  // namespace test
}  // namespace UI
}  // namespace Helvar
