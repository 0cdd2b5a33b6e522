// Drag and drop on a menu's real window: items moved with the edit tray's
// Move, files and text from another program (a small GTK program that
// offers copy, move and link, as a file manager does), driven with xdotool
// in paced steps. The scroll band, the rest over an item and the indicator
// depend on the menu's clock: those rows call the drop target directly,
// with a data object of this process's registered drag.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/prompts/tests/ScriptedPrompts.h"
#include "api/menu/tests/MenuTestSupport.h"
#include "api/menu/tests/SourceDrag.h"
#include "helvar/IDropTarget.h"
#include "helvar/ui/DragDrop.h"
#include "platform/files/tests/TempFolder.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace UI {
namespace test {
namespace {

using hlv::platform::testing::ProgramOutput;
using hlv::testing::Parse;
using hlv::testing::PointerWalk;
using hlv::testing::RunCapture;
using hlv::testing::SaveTo;
using hlv::testing::Serialise;
using hlv::testing::XDo;

// The window's top-left corner on the screen; the menu view starts 10 px
// lower and is 400 px high, so that three or four items of 40 stand
// centred clear of the 48 px scroll bands.
constexpr int kLeft = 100;
constexpr int kTop = 100;
constexpr int kMenuHeight = 400;
constexpr int kPointerX = 30;

std::vector<std::string> Names(const MenuBase& menu) {
  std::vector<std::string> names;
  for (unsigned i = 0; i < menu.GetItemCount(); ++i) names.push_back(menu.GetItem(i)->GetName().ToStdString());
  return names;
}

// The captions of the `item` children of a `menu` element.
std::vector<std::string> NamesIn(const wxXmlNode* menu) {
  std::vector<std::string> names;
  for (const wxXmlNode* item = menu ? menu->GetChildren() : nullptr; item; item = item->GetNext()) {
    for (const wxXmlNode* child = item->GetChildren(); child; child = child->GetNext())
      if (child->GetName() == "name") names.push_back(child->GetNodeContent().ToStdString());
  }
  return names;
}

const wxXmlNode* Child(const wxXmlNode* node, const char* name) {
  for (const wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext())
    if (child->GetName() == name) return child;
  return nullptr;
}

class MenuDragDrop : public MenuFixture {
 protected:
  void TearDown() override {
    XDo({"mouseup", "1", "keyup", "ctrl"});
    DragRegistry::End();
    if (menu) Destroy(menu);
    MenuFixture::TearDown();
  }

  // A 400 px menu loaded from `xml`, shown at (kLeft, kTop); the one before
  // goes.
  void ShowMenu(const std::string& xml) {
    if (menu) Destroy(menu);
    menu = TestMenu::Make({}, nullptr, kMenuHeight);
    ASSERT_TRUE(menu->Load(Parse(xml).release()));
    // Opaque everywhere, so that the input shape takes the whole window.
    menu->GetContentView()->SetBackground(Color(0xFF202020));
    Point origin{0, 0};
    menu->LayoutMenu(origin);
    menu->GetWindow()->SetPosition(Point{kLeft, kTop});
    menu->GetWindow()->Show(true);
    menu->GetWindow()->GetHandle()->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
      event.Skip();
      if (onPress_) std::exchange(onPress_, nullptr)();
    });
    MenuBase::MarkModified(false);
    Settle();
  }
  static void Settle() {
    for (int round = 0; round < 5; ++round) {
      hlv::platform::testing::Settle();
      Pump();
    }
  }
  template <typename Done>
  static bool WaitFor(Done done, int seconds = 30) {
    return hlv::platform::testing::PollUntil(
        done,
        [] {
          Settle();
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        },
        seconds);
  }
  // The menu-view y of a point `part` of item `index`: "before" its top
  // quarter, "on" its middle, "after" its bottom quarter.
  int Y(unsigned index, const std::string& part) const {
    Rect rect;
    menu->GetItem(index)->GetView()->GetRect(rect);
    if (part == "before") return rect.y + 4;
    if (part == "after") return rect.y + rect.height - 4;
    return rect.y + rect.height / 2;
  }
  static int ScreenY(int y) { return kTop + 10 + y; }

  // Presses on item `index`, which starts the edit tray's Move of it, and
  // walks to menu-view `toY`, where the button goes up.
  void MoveByDrag(unsigned index, int toY) {
    ItemBase* item = menu->GetItem(index);
    const int fromY = Y(index, "on");
    bool finished = false;
    onPress_ = [&] {
      ASSERT_EQ(item->Edit(true), S_OK);
      moveResult_ = menu->OnCommand(MenuBase::COMMAND_MOVE);
      finished = true;
    };
    ASSERT_EQ(XDo({"mousemove", std::to_string(kLeft + kPointerX), std::to_string(ScreenY(fromY))}), 0);
    Settle();
    std::thread driver([&] {
      XDo({"mousedown", "1", "sleep", "0.2"});
      XDo(PointerWalk(kLeft + kPointerX, ScreenY(fromY), kLeft + kPointerX + 5, ScreenY(toY), 8));
      dragWindows_ = ProgramOutput({"xwininfo", "-root", "-tree"});
      XDo({"mousemove", std::to_string(kLeft + kPointerX), std::to_string(ScreenY(toY)), "sleep", "0.3",
              "mouseup", "1"});
    });
    const bool done = WaitFor([&] { return finished; });
    driver.join();
    onPress_ = nullptr;
    ASSERT_TRUE(done) << "the drag loop did not return";
    Settle();
  }

  // Runs the drop source with `args` and drags from its window to
  // menu-view `toY`, with Control held when asked.
  void DropFromSource(const std::vector<std::string>& args, int toY, bool control = false) {
    std::atomic<bool> done{false};
    hlv::testing::SourceDrag drag;
    std::thread driver([&] {
      drag = hlv::testing::DragFromSource(args, kLeft + kPointerX, ScreenY(toY), control);
      done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done.load(); }, 90)) << "the drag did not end";
    driver.join();
    EXPECT_FALSE(drag.ended.empty()) << "the drag did not end:\n" << drag.said;
    Settle();
  }

  TestMenu* menu = nullptr;
  HLVRESULT moveResult_ = E_FAIL;
  std::string dragWindows_;
  std::function<void()> onPress_;
};

const std::string kWithClosedSubMenu =
    "<menu><item><name>a</name></item>"
    "<item><name>box</name><type>1</type><menu><item><name>in</name></item></menu></item>"
    "<item><name>c</name></item></menu>";

TEST_F(MenuDragDrop, AnItemMovedByDragLandsWhereItIsDropped) {
  struct Row {
    const char* name;
    unsigned dragged;
    unsigned target;
    const char* part;
    std::vector<std::string> names;
    bool modified;
  };
  const Row rows[] = {
      {"after the last", 0, 2, "after", {"b", "c", "a"}, true},
      {"before the first", 2, 0, "before", {"c", "a", "b"}, true},
      // A refused drop must not make the source remove what it dragged.
      {"onto an action item: refused", 0, 1, "on", {"a", "b", "c"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ShowMenu(MenuOf({"a", "b", "c"}));
    MoveByDrag(row.dragged, Y(row.target, row.part));
    EXPECT_EQ(moveResult_, S_OK);
    EXPECT_EQ(Names(*menu), row.names);
    EXPECT_EQ(MenuBase::IsModified(), row.modified);
    EXPECT_EQ(menu->GetEditing(), nullptr);
    EXPECT_EQ(DragRegistry::Current(), nullptr) << "the drag is over";
  }
  EXPECT_NE(dragWindows_.find("60x40+"), std::string::npos)
      << "the drag icon is the item's view, 60 x 40:\n"
      << dragWindows_;
}

TEST_F(MenuDragDrop, AnItemDroppedOnAClosedSubMenuItemIsSavedInsideIt) {
  ShowMenu(kWithClosedSubMenu);
  MoveByDrag(0, Y(1, "on"));
  EXPECT_EQ(Names(*menu), (std::vector<std::string>{"box", "c"}));
  EXPECT_TRUE(MenuBase::IsModified()) << "the item's take is a change of the layout";

  TempFolder folder;
  const std::string path = folder.path() + "/Launcher.xml";
  ASSERT_TRUE(SaveTo(menu->LinkNode(), path));
  menu->BreakNode();
  std::string inside, top;
  EXPECT_EQ(RunCapture({"xmllint", "--xpath", "string(/menu/item[name='box']/menu/item[2]/name)", path}, inside), 0);
  EXPECT_EQ(inside, "a\n");
  EXPECT_EQ(RunCapture({"xmllint", "--xpath", "count(/menu/item)", path}, top), 0);
  EXPECT_EQ(top, "2\n");
}

TEST_F(MenuDragDrop, FilesAndTextFromAnotherProgram) {
  TempFolder folder;
  const std::vector<std::string> files{folder.path() + "/f1.txt", folder.path() + "/f2.txt",
                                       folder.path() + "/f3.txt"};
  for (const std::string& file : files) TempFolder::Write(file, "x");
  const std::vector<std::string> fileArgs{"files", files[0], files[1], files[2]};

  ShowMenu(MenuOf({"a", "b"}));
  DropFromSource(fileArgs, Y(0, "after"));
  ASSERT_EQ(Names(*menu), (std::vector<std::string>{"a", "f3.txt", "f2.txt", "f1.txt", "b"}))
      << "each one at the same index";
  EXPECT_EQ(menu->GetItem(3)->GetCommand(), files[0]);
  EXPECT_TRUE(MenuBase::IsModified());

  ShowMenu("<menu><item><name>a</name></item><item><name>box</name><type>1</type></item></menu>");
  DropFromSource(fileArgs, Y(1, "on"));
  ASSERT_EQ(Names(*menu), (std::vector<std::string>{"a", "box"}));
  EXPECT_EQ(NamesIn(Child(menu->GetItem(1)->GetNode(), "menu")),
            (std::vector<std::string>{"Unknown", "f1.txt", "f2.txt", "f3.txt"}))
      << "in order after the placeholder";
  EXPECT_TRUE(MenuBase::IsModified());

  for (const char* kind : {"text", "link"}) {
    ShowMenu(MenuOf({"a", "b"}));
    DropFromSource({kind, "https://host/x"}, Y(0, "after"));
    ASSERT_EQ(Names(*menu), (std::vector<std::string>{"a", "host", "b"})) << kind;
    EXPECT_EQ(menu->GetItem(1)->GetAction(), 4) << kind;
    EXPECT_EQ(menu->GetItem(1)->GetCommand(), "https://host/x") << kind;
  }

  // The launcher-item type from elsewhere comes first in the source's list;
  // its block is no drag of ours, and nothing else is taken in its place.
  ShowMenu(MenuOf({"a", "b"}));
  DropFromSource({"item"}, Y(0, "after"));
  EXPECT_EQ(Names(*menu), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(MenuBase::IsModified());
}

TEST_F(MenuDragDrop, FilesOntoAFolderItemAreCopiedWithControlAndMovedWithout) {
  ScriptedPrompts prompts;
  for (const bool control : {true, false}) {
    SCOPED_TRACE(control ? "Control held: copied" : "moved");
    TempFolder from, to;
    const std::string file = from.path() + "/note.txt";
    TempFolder::Write(file, "kept");
    ShowMenu("<menu><item><name>a</name></item><item><name>dir</name><type>2</type><folder><path>" + to.path() +
             "</path></folder></item></menu>");
    DropFromSource({"files", file}, Y(1, "on"), control);
    EXPECT_EQ(TempFolder::Read(to.path() + "/note.txt"), "kept");
    EXPECT_EQ(TempFolder::Exists(file), control);
    EXPECT_EQ(Names(*menu), (std::vector<std::string>{"a", "dir"}));
  }
}

// The drop target called directly, as the toolkit calls it, with the data
// object of a drag this process has registered.
class MenuDropTarget : public MenuDragDrop {
 protected:
  // Registers a drag of `item` (allowed: move) and answers its data object.
  IDataObject* DragOf(ItemBase* item) {
    IDataObject* data = CreateDataObject();
    data->SetData(CLIPFORMAT::LAUNCHER_ITEM, &item, sizeof item, false);
    DragRegistry::Begin(data, DROP_RESULT_MOVE);
    data->Release();
    return data;
  }
  static IDropTarget* TargetOf(MenuBase* of) { return of->GetWindow()->GetDropTarget(); }
  // The screen point of menu-view `y`.
  static Point At(int y) { return Point{kLeft + kPointerX, ScreenY(y)}; }
  // DragOver at `ms` on the menu's clock; the effect answered.
  std::uint32_t Over(int y, std::uint32_t ms, std::uint32_t keys = 0) {
    g_menuClock = 1000 + ms;
    std::uint32_t effect = DROP_RESULT_MOVE;
    EXPECT_EQ(TargetOf(menu)->DragOver(keys, At(y), &effect), S_OK);
    return effect;
  }
};

TEST_F(MenuDropTarget, AnItemIsRefusedOnItsOwnSubMenuChain) {
  ShowMenu("<menu><item><name>a</name></item><item><name>box</name><type>1</type><menu>"
           "<item><name>deeper</name><type>1</type><menu><item><name>z</name></item></menu></item>"
           "<item><name>y</name></item></menu></item></menu>");
  ItemBase* box = menu->GetItem(1);
  TestMenu* sub = TestMenu::Make({}, menu, kMenuHeight);
  ASSERT_TRUE(sub->Load(static_cast<TestItem*>(box)->GetMenuNode()));
  box->SetMenu(sub);
  sub->Release();
  TestMenu* subSub = TestMenu::Make({}, sub, kMenuHeight);
  ASSERT_TRUE(subSub->Load(static_cast<TestItem*>(sub->GetItem(0))->GetMenuNode()));
  sub->GetItem(0)->SetMenu(subSub);
  subSub->Release();

  IDataObject* data = DragOf(box);
  for (MenuBase* inside : {static_cast<MenuBase*>(sub), static_cast<MenuBase*>(subSub)}) {
    std::uint32_t effect = DROP_RESULT_MOVE;
    EXPECT_EQ(TargetOf(inside)->DragEnter(data, 0, At(100), &effect), E_FAIL);
    EXPECT_EQ(effect, 0u);
    DROP_DATA dragged;
    dragged.item = box;
    EXPECT_FALSE(inside->OnDrop(DROP_RESULT_MOVE, DROP_TYPE_ITEM, dragged, 0));
  }
  DROP_DATA dragged;
  dragged.item = box;
  EXPECT_EQ(sub->GetItem(0)->GetDragEffect(0, DROP_RESULT_MOVE, DROP_TYPE_ITEM, dragged), DROP_RESULT_NONE)
      << "onto a sub-menu item inside the chain";
  EXPECT_FALSE(sub->GetItem(0)->OnDrop(DROP_RESULT_MOVE, DROP_TYPE_ITEM, dragged));
  EXPECT_EQ(box->GetDragEffect(0, DROP_RESULT_MOVE, DROP_TYPE_ITEM, dragged), DROP_RESULT_NONE) << "onto itself";
  EXPECT_EQ(Names(*sub), (std::vector<std::string>{"deeper", "y"}));
  EXPECT_EQ(Names(*subSub), (std::vector<std::string>{"z"}));
  std::uint32_t effect = DROP_RESULT_MOVE;
  EXPECT_EQ(TargetOf(menu)->DragEnter(data, 0, At(100), &effect), S_OK) << "its own menu takes it";
  EXPECT_EQ(effect, DROP_RESULT_MOVE);
  TargetOf(menu)->DragLeave();
  EXPECT_FALSE(MenuBase::IsModified());
}

// The moved item's open sub-menu holds part of its element; a closed
// sub-menu item that takes the item takes all of it.
TEST_F(MenuDropTarget, AnItemWithAnOpenSubMenuMovedIntoAClosedOneKeepsItsItems) {
  ShowMenu("<menu><item><name>tools</name><type>1</type><menu><item><name>x</name></item>"
           "<item><name>y</name></item></menu></item><item><name>box</name><type>1</type></item></menu>");
  ItemBase* tools = menu->GetItem(0);
  TestMenu* sub = TestMenu::Make({}, menu, kMenuHeight);
  ASSERT_TRUE(sub->Load(static_cast<TestItem*>(tools)->GetMenuNode()));
  tools->SetMenu(sub);
  sub->Release();
  IDataObject* data = DragOf(tools);
  std::uint32_t effect = DROP_RESULT_MOVE;
  ASSERT_EQ(TargetOf(menu)->DragEnter(data, 0, At(Y(1, "on")), &effect), S_OK);
  EXPECT_EQ(Over(Y(1, "on"), 10), DROP_RESULT_MOVE);
  effect = DROP_RESULT_MOVE;
  EXPECT_EQ(TargetOf(menu)->Drop(data, 0, At(Y(1, "on")), &effect), S_OK);
  EXPECT_EQ(effect, DROP_RESULT_MOVE);
  EXPECT_TRUE(MenuBase::IsModified());
  // What the drag's source does after a move.
  ASSERT_TRUE(menu->RemoveItem(tools, true));

  TempFolder folder;
  const std::string path = folder.path() + "/Launcher.xml";
  ASSERT_TRUE(SaveTo(menu->LinkNode(), path));
  menu->BreakNode();
  const std::string moved = "/menu/item[name='box']/menu/item[name='tools']/menu/item";
  std::string count, last;
  EXPECT_EQ(RunCapture({"xmllint", "--xpath", "count(" + moved + ")", path}, count), 0);
  EXPECT_EQ(count, "2\n");
  EXPECT_EQ(RunCapture({"xmllint", "--xpath", "string(" + moved + "[2]/name)", path}, last), 0);
  EXPECT_EQ(last, "y\n");
}

TEST_F(MenuDropTarget, AnItemBlockOfAnyOtherDataObjectIsRefused) {
  ShowMenu(MenuOf({"a", "b", "c"}));
  ItemBase* a = menu->GetItem(0);
  IDataObject* ours = DragOf(menu->GetItem(2));
  // A live item's address, offered by a data object that is not the drag
  // in progress.
  IDataObject* forged = CreateDataObject();
  forged->SetData(CLIPFORMAT::LAUNCHER_ITEM, &a, sizeof a, false);
  std::uint32_t effect = DROP_RESULT_MOVE;
  EXPECT_EQ(TargetOf(menu)->DragEnter(forged, 0, At(Y(2, "after")), &effect), E_FAIL);
  EXPECT_EQ(effect, 0u);
  effect = DROP_RESULT_MOVE;
  EXPECT_EQ(TargetOf(menu)->Drop(forged, 0, At(Y(2, "after")), &effect), S_OK);
  EXPECT_EQ(effect, 0u);
  EXPECT_EQ(Names(*menu), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(MenuBase::IsModified());
  forged->Release();

  effect = DROP_RESULT_MOVE;
  EXPECT_EQ(TargetOf(menu)->DragEnter(ours, 0, At(Y(0, "before")), &effect), S_OK) << "the drag in progress";
  TargetOf(menu)->DragLeave();
}

TEST_F(MenuDropTarget, TheBandsScrollAtMostEveryFiftyMillisecondsWithoutIndicator) {
  ShowMenu(MenuOf({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  Bitmap line(40, 4);
  ASSERT_TRUE(menu->SetDragDropIndicator(line, Point{5, 0}));
  IDataObject* data = DragOf(menu->GetItem(0));
  std::uint32_t effect = DROP_RESULT_MOVE;
  ASSERT_EQ(TargetOf(menu)->DragEnter(data, 0, At(200), &effect), S_OK);
  View* indicator = menu->GetContentView()->GetView(0, 1);
  ASSERT_NE(indicator, nullptr);

  EXPECT_EQ(Over(Y(5, "after"), 0), DROP_RESULT_MOVE);
  EXPECT_TRUE(indicator->IsShown());
  // 400 / 32 = 12 px a step; the top band moves the column down.
  struct Step {
    int y;
    std::uint32_t ms;
    int scroll;
  };
  const Step steps[] = {{10, 100, 12}, {47, 130, 12}, {1, 151, 24}, {399, 201, 24}, {353, 202, 12}, {200, 260, 12}};
  for (const Step& step : steps) {
    SCOPED_TRACE("y " + std::to_string(step.y) + " at " + std::to_string(step.ms) + " ms");
    const std::uint32_t answer = Over(step.y, step.ms);
    EXPECT_EQ(menu->ScrollY(), step.scroll);
    if (step.y != 200) {
      EXPECT_EQ(answer, 0u) << "nothing is dropped while scrolling";
      EXPECT_FALSE(indicator->IsShown());
    }
  }
  Over(10, 400);
  effect = DROP_RESULT_MOVE;
  EXPECT_EQ(TargetOf(menu)->Drop(data, 0, At(10), &effect), S_OK);
  EXPECT_EQ(effect, 0u) << "a drop in the band";
  EXPECT_EQ(menu->GetItemCount(), 10u);
}

TEST_F(MenuDropTarget, RestingOverASubMenuItemForMoreThanASecondSelectsIt) {
  ShowMenu("<menu><item><name>a</name></item><item><name>box</name><type>1</type></item>"
           "<item><name>plain</name></item></menu>");
  IDataObject* data = DragOf(menu->GetItem(0));
  std::uint32_t effect = DROP_RESULT_MOVE;
  ASSERT_EQ(TargetOf(menu)->DragEnter(data, 0, At(Y(1, "on")), &effect), S_OK);
  EXPECT_EQ(Over(Y(1, "on"), 10), DROP_RESULT_MOVE);
  EXPECT_EQ(menu->GetItem(1)->GetState(), ButtonBase::HOVER);
  Over(Y(1, "on") + 3, 1010);
  EXPECT_EQ(menu->GetSelection(), nullptr) << "a second, not more";
  Over(Y(1, "on"), 1011);
  EXPECT_EQ(menu->GetSelection(), menu->GetItem(1));

  EXPECT_EQ(Over(Y(2, "on"), 1100), 0u);
  Over(Y(2, "on"), 3000);
  EXPECT_EQ(menu->GetSelection(), menu->GetItem(1)) << "an item that refuses the drag is not opened";
  TargetOf(menu)->DragLeave();
  EXPECT_EQ(menu->GetItem(2)->GetState(), ButtonBase::NORMAL);
}

TEST_F(MenuDropTarget, TheIndicatorSitsAtTheItemBoundary) {
  ShowMenu(MenuOf({"a", "b", "c"}));
  Bitmap line(40, 6);
  ASSERT_TRUE(menu->SetDragDropIndicator(line, Point{7, 2}));
  View* indicator = menu->GetContentView()->GetView(0, 1);
  IDataObject* data = DragOf(menu->GetItem(0));
  std::uint32_t effect = DROP_RESULT_MOVE;
  ASSERT_EQ(TargetOf(menu)->DragEnter(data, 0, At(Y(1, "on")), &effect), S_OK);
  // Items at 130, 180 and 230 of the menu view, which starts at 10; the
  // gap between items is 10.
  struct Row {
    unsigned item;
    const char* part;
    int top;  // of the indicator in the content view, -1 when hidden
  };
  const Row rows[] = {{1, "before", 10 + 180 - 5 - 3 + 2}, {1, "after", 10 + 220 + 5 - 3 + 2}, {1, "on", -1},
                      {0, "before", 10 + 130 - 5 - 3 + 2}};
  std::uint32_t ms = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.part) + " " + std::to_string(row.item));
    Over(Y(row.item, row.part), ms += 10);
    EXPECT_EQ(indicator->IsShown(), row.top >= 0);
    if (row.top < 0) continue;
    Rect rect;
    indicator->GetRect(rect);
    EXPECT_EQ(rect.x, 7);
    EXPECT_EQ(rect.y, row.top);
  }
  TargetOf(menu)->DragLeave();
  EXPECT_FALSE(indicator->IsShown());
}

}  // namespace
}  // namespace test
}  // namespace UI
}  // namespace Helvar
