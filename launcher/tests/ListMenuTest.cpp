// The list menus on a driven clock: how a list enters, re-slides and sits
// in its column, what an empty one does to its parent's indicator, rows
// that run, open lists beside their menu or open nothing, and the edit tray
// with its buttons and the edit menu of the launcher menu.
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <string>
#include <vector>

#include "api/host/tests/FakeSeams.h"
#include "api/itemformat/tests/XmlFixture.h"
#include "core/execute/tests/DesktopSandbox.h"
#include "helvar/api/ItemBase.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "launcher/menu/EditMenu.h"
#include "launcher/menu/Indicator.h"
#include "launcher/menu/LauncherMenu.h"
#include "launcher/menu/ListItem.h"
#include "launcher/menu/ListMenu.h"
#include "launcher/menu/TrayMenu.h"
#include "launcher/tests/ThemeTestSupport.h"

namespace zaq {
namespace {

using Helvar::UI::ItemBase;
using Helvar::UI::Point;
using Helvar::UI::Rect;
using Helvar::UI::View;
using Helvar::test::DesktopSandbox;

// Registering in a namespace-scope initializer puts the sandbox in place before the test run
// starts. googletest owns the environment afterwards, so nothing here deletes it, and the variable
// exists just to make the call happen.
[[maybe_unused]] auto* const kDesktop = ::testing::AddGlobalTestEnvironment(new DesktopSandbox);

// Height of a list's window, whatever its number of rows. A list is centred on the point passed to
// ShowAt, so one shown at y 400 has its window top at 400 - 155 = 245.
constexpr int kListHeight = 310;
// Neighbouring rows overlap by 2, so n rows take n x 46 - (n - 1) x 2: seven rows come to 322 - 12
// = 310, exactly kListHeight.
constexpr int kRowHeight = 46;

// `count` rows of `type` (action rows run `command`).
std::string Rows(int count, int type = 0, const std::string& command = "true") {
  std::string xml = "<menu>";
  for (int i = 0; i < count; ++i) {
    xml += "<item><type>" + std::to_string(type) + "</type><name>Row " + std::to_string(i) + "</name>";
    // Rows of another type get no action at all. The CDATA section lets a command hold quotes, &
    // or < unescaped, but it must not contain the sequence that ends the section.
    if (type == 0) xml += "<action><type>5</type><command><![CDATA[" + command + "]]></command></action>";
    xml += "</item>";
  }
  return xml + "</menu>";
}

// The vertical offset an animation gives a row, kept apart from its layout rectangle: it runs to 0
// while the value from RectOf is already the final place.
float TranslateY(const ItemBase& item) {
  Helvar::UI::Vector2T<float> translate;
  item.GetView()->GetTranslate(translate);
  return translate.y;
}

Rect RectOf(const View& view) {
  Rect rect;
  view.GetRect(rect);
  return rect;
}

Point PositionOf(Helvar::UI::Window& window) {
  Point position;
  window.GetPosition(position);
  return position;
}

// Delivers a single mouse event of the given type straight to the view, without the real pointer.
// A full click therefore takes two calls, a press and then a release, which lets a test look at
// the state between them.
void Click(View* view, std::int32_t type) {
  Helvar::UI::MouseEvent event(type, view, Point{2, 2});
  view->ProcessEvent(event);
}

constexpr std::int32_t kButtonUp = 514;

class ListMenuTest : public test::CurrentThemeFixture {
 protected:
  // The lists were created under the theme's launcher menu, so they are destroyed before the base
  // fixture's own tear-down runs.
  void TearDown() override {
    for (ListMenu* list : lists_) list->Destroy();
    CurrentThemeFixture::TearDown();
  }
  LauncherMenu* Launcher() { return theme_->GetLauncherMenu(); }
  // A list under the launcher menu, destroyed in tear-down.
  ListMenu* List(const std::string& xml) {
    // release() gives up ownership of the parsed node, which passes to the list. A failed creation
    // is not recorded, so TearDown can call Destroy on every entry without a null check.
    ListMenu* list = ListMenu::Create(Launcher(), hlv::testing::Parse(xml).release());
    if (list) lists_.push_back(list);
    return list;
  }
  LauncherMenu* Build(const std::string& xml) {
    // EXPECT rather than ASSERT, because googletest's fatal assertions cannot be used in a
    // function that returns a value. The menu is fetched after CreateLauncher, so callers should
    // use this pointer and not one taken earlier.
    EXPECT_EQ(theme_->CreateLauncher(hlv::testing::Parse(xml).release()), Helvar::S_OK);
    return theme_->GetLauncherMenu();
  }

  std::vector<ListMenu*> lists_;
};

TEST_F(ListMenuTest, RowsSlideInQuarticallyExceptThoseAboveTheColumn) {
  ListMenu* list = List(Rows(9));
  ASSERT_TRUE(list);
  ASSERT_TRUE(list->ShowAt(Point{500, 400}));
  // Rows enter from two list heights above their place: -620. By the formula below, with r the
  // time left, the offset is -620 at 0 ms, -38.75 at 300 ms and 0 at 600 ms.
  const float start = -2.0f * kListHeight;
  // Nine rows run past the column: the last wraps round above the first,
  // where its bottom still shows (rows overlap), so it slides in too.
  EXPECT_LT(RectOf(*list->GetItem(8)->GetView()).y, 0);
  // Value at 0, 300 and 600 ms: to - (to - from) x (r / 600)^4.
  const struct {
    std::uint32_t at;
    float value;
    int alpha;
  } times[] = {{0, start, 0}, {300, start / 16, 127}, {600, 0.0f, 255}};
  for (const auto& time : times) {
    // The first sample is the state ShowAt leaves behind, so the clock is not moved for it.
    if (time.at) At(time.at);
    for (unsigned i = 0; i < list->GetItemCount(); ++i) {
      const Rect rect = RectOf(*list->GetItem(i)->GetView());
      // A row whose bottom edge is at or above the top of the column cannot be seen, so it gets no
      // slide and its offset stays 0 throughout.
      const bool hidden = rect.y + rect.height <= 0;
      EXPECT_FLOAT_EQ(TranslateY(*list->GetItem(i)), hidden ? 0.0f : time.value) << "row " << i << " at " << time.at;
    }
    // The window fades linearly while the rows slide quartically: halfway, 255 / 2 is cut to 127.
    EXPECT_EQ(list->GetWindow()->GetAlpha(), time.alpha) << time.at;
  }
  EXPECT_EQ(sounds.played, std::vector<Helvar::SOUND::TYPE>{Helvar::SOUND::MenuPopup}) << "once, halfway";

  // Shown again elsewhere: the window slides there over 200 ms, the rows stay.
  At(1000);
  ASSERT_TRUE(list->ShowAt(Point{500, 460}));
  // The window takes its new position at once, 460 - 155 = 305, and an offset of 400 - 460 = -60
  // keeps it looking as if it were still at the old place. The offset then runs to 0.
  EXPECT_EQ(PositionOf(*list->GetWindow()).y, 460 - kListHeight / 2);
  EXPECT_FLOAT_EQ(list->GetWindow()->GetTranslate().y, -60.0f);
  At(1100);
  // Half of the 200 ms is left, so the offset is -60 x (1/2)^2 = -15.
  EXPECT_FLOAT_EQ(list->GetWindow()->GetTranslate().y, -60.0f / 4) << "quadratic ease-out halfway";
  for (unsigned i = 0; i < list->GetItemCount(); ++i) EXPECT_FLOAT_EQ(TranslateY(*list->GetItem(i)), 0.0f) << i;
  At(1200);
  EXPECT_FLOAT_EQ(list->GetWindow()->GetTranslate().y, 0.0f);
}

TEST_F(ListMenuTest, SevenRowsFillTheColumnAndFewerAreCentred) {
  for (int rows : {7, 3, 1}) {
    ListMenu* list = List(Rows(rows));
    ASSERT_TRUE(list->ShowAt(Point{300, 500}));
    // Seven rows give 310 and start at 0. Three give 134, starting at (310 - 134) / 2 = 88 and
    // ending at 222. One gives 46, starting at 132.
    const int content = rows * kRowHeight - (rows - 1) * 2;
    EXPECT_EQ(list->GetVirtualHeight(), content) << rows;
    EXPECT_EQ(PositionOf(*list->GetWindow()), (Point{300, 500 - kListHeight / 2})) << rows;
    EXPECT_EQ(RectOf(*list->GetItem(0)->GetView()).y, (kListHeight - content) / 2) << rows;
    EXPECT_EQ(RectOf(*list->GetItem(rows - 1)->GetView()).y + kRowHeight, (kListHeight + content) / 2) << rows;
    // The parent's indicator marks the rows: 6 left of the list, centred
    // on them.
    Indicator* indicator = Launcher()->GetIndicator();
    ASSERT_TRUE(indicator);
    At(1000 * rows);
    const Point marked = PositionOf(*indicator->GetWindow());
    Helvar::UI::Size bar;
    indicator->GetWindow()->GetSize(bar);
    EXPECT_EQ(marked.x, 300 - 6) << rows;
    // Compares the middle of the bar with the middle of the rows, so the bar's own height does not
    // matter. For three rows: 500 - 155 + 88 + 67 = 500, the y the list was shown at.
    EXPECT_EQ(marked.y + bar.height / 2, 500 - kListHeight / 2 + (kListHeight - content) / 2 + content / 2) << rows;
    list->Dismiss();
    At(1000 * rows + 500);
  }
}

TEST_F(ListMenuTest, AListWithoutRowsDoesNotShowAndDiscardsTheParentsIndicator) {
  // The indicator has to be on the screen first; otherwise the last expectation would hold without
  // the list having done anything.
  ASSERT_TRUE(Launcher()->RequestIndicator(Rect{100, 100, 182, 200}));
  At(500);
  ASSERT_TRUE(Launcher()->GetIndicator()->GetWindow()->IsShown());
  ListMenu* list = List("<menu/>");
  ASSERT_TRUE(list);
  EXPECT_FALSE(list->ShowAt(Point{300, 300}));
  EXPECT_FALSE(list->GetWindow()->IsShown());
  At(1000);
  EXPECT_FALSE(Launcher()->GetIndicator()->GetWindow()->IsShown());
}

TEST_F(ListMenuTest, RowsRunOpenBesideTheirListOrOpenNothing) {
  // The record is opened before the row runs, because the command reports from a process of its
  // own and WaitForRecord has to wait for its lines.
  const std::string record = DesktopSandbox::NewRecord();
  // One row of each kind: type 0 runs its action, type 1 opens its nested menu, and 16777217 opens
  // nothing from a list. The single quotes keep the recorder's path one word for the shell.
  ListMenu* list = List("<menu><item><type>0</type><name>Run</name><action><type>5</type><command><![CDATA['" +
                        DesktopSandbox::Recorder() +
                        "' from-list]]></command></action></item>"
                        "<item><type>1</type><name>More</name><menu><item><name>Inner</name></item></menu></item>"
                        "<item><type>16777217</type><name>Settings here</name></item></menu>");
  ASSERT_EQ(list->GetItemCount(), 3u);
  ASSERT_TRUE(list->ShowAt(Point{300, 400}));
  At(700);

  ItemBase* run = list->GetItem(0);
  run->Select(true);
  const std::vector<std::string> lines = DesktopSandbox::WaitForRecord(record);
  ASSERT_EQ(lines.size(), 2u) << "the command did not run";
  EXPECT_EQ(lines[1], "from-list");
  // Running a command is a one-time act, so the row must not remain the list's selection as a row
  // with an open sub-menu does.
  EXPECT_EQ(list->GetSelection(), nullptr);
  EXPECT_NE(run->GetState(), Helvar::UI::ButtonBase::SELECTED);

  ItemBase* more = list->GetItem(1);
  ASSERT_EQ(more->Select(true), Helvar::S_OK);
  // The cast yields null both when no menu opened and when one of another class did, so the
  // assertion covers both.
  auto* inner = dynamic_cast<ListMenu*>(more->GetMenu());
  ASSERT_TRUE(inner);
  EXPECT_TRUE(inner->GetWindow()->IsShown());
  EXPECT_EQ(inner->GetItem(0)->GetName(), "Inner");
  // Right of the list, overlapping it by 10, centred on it.
  EXPECT_EQ(PositionOf(*inner->GetWindow()), (Point{300 + 182 - 10, 400 - kListHeight / 2}));
  EXPECT_EQ(list->GetItem(0)->GetView()->GetAlpha(), 119) << "the other rows dim";
  ASSERT_TRUE(list->GetIndicator()) << "the list marks its sub-menu";
  EXPECT_TRUE(list->GetIndicator()->GetWindow()->IsShown());
  more->Select(false);
  // The sub-menu's closing runs on the driven clock, so time has to pass before its window is
  // gone.
  At(1500);
  EXPECT_FALSE(inner->GetWindow()->IsShown());

  ItemBase* settings = list->GetItem(2);
  settings->Select(true);
  EXPECT_EQ(settings->GetMenu(), nullptr) << "the settings menu opens from the launcher only";
}

TEST_F(ListMenuTest, ALauncherItemOpensItsListRightOfTheLauncherMenu) {
  // Rows(2) is a complete menu element; nested in the item, it becomes the list that the item
  // opens.
  LauncherMenu* menu = Build("<menu><item><type>1</type><name>Tools</name>" + Rows(2).substr(0) + "</item></menu>");
  ASSERT_TRUE(menu->Popup(nullptr, Point{400, 300}));
  At(1000);
  ASSERT_EQ(menu->GetItem(0)->Select(true), Helvar::S_OK);
  auto* list = dynamic_cast<ListMenu*>(menu->GetItem(0)->GetMenu());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetItemCount(), 2u);
  At(2000);
  EXPECT_TRUE(list->GetWindow()->IsShown());
  const Point at = PositionOf(*list->GetWindow());
  // 400 + 10 + 64 = 474, which puts the indicator, 6 to the left of the list, at 468.
  EXPECT_EQ(at.x, 400 + 10 + 64) << "beside the column, past its margin";
  ASSERT_TRUE(menu->GetIndicator());
  EXPECT_TRUE(menu->GetIndicator()->GetWindow()->IsShown()) << "the launcher menu marks the list";
  EXPECT_EQ(PositionOf(*menu->GetIndicator()->GetWindow()).x, at.x - 6);
}

// Records the commands that reach the list.
class RecordingList final : public ListMenu {
 public:
  // Builds the object directly and loads it, since ListMenu::Create returns a ListMenu and could
  // not supply the override below.
  static RecordingList* Create(Helvar::UI::MenuBase* parent, const std::string& xml) {
    auto* list = new RecordingList(parent);
    list->Load(hlv::testing::Parse(xml).release());
    return list;
  }
  // Does not pass the command on to ListMenu, so the tray's buttons can be pressed without
  // changing the rows under test.
  HLVRESULT OnCommand(int id) override {
    ids.push_back(id);
    return 1;
  }
  std::vector<int> ids;

 private:
  using ListMenu::ListMenu;
};

TEST_F(ListMenuTest, TheEditTrayFollowsTheEditedRowAndSendsItsCommands) {
  RecordingList* list = RecordingList::Create(Launcher(), Rows(3));
  // Created without List(), so it has to be recorded by hand for TearDown to destroy it.
  lists_.push_back(list);
  ASSERT_TRUE(list->ShowAt(Point{300, 400}));
  At(700);
  ASSERT_EQ(list->GetItem(0)->Edit(true), Helvar::S_OK);
  TrayMenu* tray = list->GetTray();
  ASSERT_TRUE(tray);
  // The buttons stand 35 apart, and their order from left to right is not that of their ids.
  const struct {
    int id;
    int x;
  } buttons[] = {{0x10002, 0}, {0x10001, 35}, {0x10003, 70}, {0x10004, 105}};
  for (const auto& button : buttons) {
    TrayItem* found = tray->FindButton(button.id);
    ASSERT_TRUE(found) << std::hex << button.id;
    EXPECT_EQ(RectOf(*found->GetView()).x, button.x) << std::hex << button.id;
  }
  const Rect first = RectOf(*list->GetItem(0)->GetView());
  EXPECT_EQ(RectOf(*tray->GetView()).x, first.x + 35);
  EXPECT_EQ(RectOf(*tray->GetView()).y + RectOf(*tray->GetView()).height / 2, first.y + first.height / 2);
  Helvar::UI::Vector2T<float> slide;
  tray->GetView()->GetTranslate(slide);
  EXPECT_FLOAT_EQ(slide.x, 105.0f + 26) << "it slides in from its own width";
  At(800);
  tray->GetView()->GetTranslate(slide);
  // The slide takes 200 ms from the edit at 700, so at 800 half is left: 131 x (1/2)^4 = 131 / 16.
  EXPECT_FLOAT_EQ(slide.x, 131.0f / 16) << "quartic ease-out halfway";

  // A second row: the same tray moves there without being dismissed.
  ASSERT_EQ(list->GetItem(2)->Edit(true), Helvar::S_OK);
  EXPECT_EQ(list->GetTray(), tray);
  EXPECT_FALSE(tray->IsClosing());
  EXPECT_TRUE(tray->GetView()->IsShown());
  const Rect third = RectOf(*list->GetItem(2)->GetView());
  EXPECT_EQ(RectOf(*tray->GetView()).y + RectOf(*tray->GetView()).height / 2, third.y + third.height / 2);
  At(1200);

  // Move fires on the press; its release sends nothing. Modify fires on
  // the release.
  View* move = tray->FindButton(0x10003)->GetView();
  Click(move, Helvar::UI::VIEW_EVENT::LBUTTON_DOWN);
  EXPECT_EQ(list->ids, std::vector<int>{0x10003});
  Click(move, kButtonUp);
  EXPECT_EQ(list->ids, std::vector<int>{0x10003});
  View* modify = tray->FindButton(0x10002)->GetView();
  Click(modify, Helvar::UI::VIEW_EVENT::LBUTTON_DOWN);
  // The count is still 1 after the press, which shows that Modify waits for the release.
  EXPECT_EQ(list->ids.size(), 1u);
  Click(modify, kButtonUp);
  EXPECT_EQ(list->ids, (std::vector<int>{0x10003, 0x10002}));

  list->GetItem(2)->Edit(false);
  EXPECT_TRUE(tray->IsClosing());
  // Ending the edit only starts the tray's closing; it is hidden once the clock has moved on.
  At(1600);
  EXPECT_FALSE(tray->GetView()->IsShown());
  EXPECT_TRUE(tray->Dismiss()) << "a hidden tray is dismissed at once";
  EXPECT_FALSE(tray->IsClosing());
}

TEST_F(ListMenuTest, TheEditMenuAndItsTrayEditTheLauncherMenusItem) {
  // The fake is never handed to the menu: constructing it is enough to put it in place. It notes
  // each call and the item it was given, which is how the test learns what Modify asked for.
  Helvar::FakeDialogs dialogs;
  dialogs.ok = false;
  LauncherMenu* menu =
      Build("<menu><item><type>0</type><name>Editor</name></item><item><type>0</type><name>Other</name></item></menu>");
  ASSERT_TRUE(menu->Popup(nullptr, Point{400, 300}));
  At(1000);
  ASSERT_EQ(menu->GetItem(0)->Edit(true), Helvar::S_OK);
  EditMenu* edit = menu->GetEditMenu();
  ASSERT_TRUE(edit);
  EXPECT_TRUE(edit->GetWindow()->IsShown());
  ASSERT_EQ(edit->GetItemCount(), 1u);
  EXPECT_EQ(edit->GetItem(0)->GetName(), "Modify");
  EXPECT_EQ(PositionOf(*edit->GetWindow()).x, 400 + 10 + 64);
  At(2000);
  edit->GetItem(0)->Select(true);
  EXPECT_EQ(dialogs.calls, std::vector<std::string>{"EditItem"});
  EXPECT_EQ(dialogs.seen.name, "Editor");
  EXPECT_EQ(edit->GetSelection(), nullptr) << "the row never stays selected";

  // The row's own tray edits the launcher menu's item too: Remove takes it
  // out of the launcher menu.
  ASSERT_EQ(menu->GetItem(0)->Edit(true), Helvar::S_OK);
  ASSERT_EQ(edit->GetItem(0)->Edit(true), Helvar::S_OK);
  ASSERT_TRUE(edit->GetTray());
  // Sends the command to the edit menu directly instead of clicking the tray's button. The edit
  // menu applies it to the launcher menu's item being edited, not to its own Modify row.
  EXPECT_EQ(edit->OnCommand(Helvar::UI::MenuBase::COMMAND_REMOVE), Helvar::S_OK);
  // The markup named two items and one has been removed, so the count includes an item the markup
  // does not name. The name of the first item is what shows that Editor is the one that left.
  EXPECT_EQ(menu->GetItemCount(), 2u);
  EXPECT_EQ(menu->GetItem(0)->GetName(), "Other");
  EXPECT_EQ(edit->GetItemCount(), 1u) << "the edit menu keeps its row";
}

}  // namespace
}  // namespace zaq
