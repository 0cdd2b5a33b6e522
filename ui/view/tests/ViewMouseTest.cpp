// Hit tests and mouse routing: shared edges, layers, declining views, the
// hover and focus reports to the host, and the events that climb.
#include <gtest/gtest.h>

#include <vector>

#include "ui/view/tests/ViewTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

// Builds one small view tree under a fake host and sends it points and events, checking which view
// is found, what point it sees and what the host is told. Children are added in a fixed order over
// layers -1, 0 and 1, because the search runs from the highest layer down and from the last
// sibling back. The tree owns the children, so the fixture's raw pointers stay valid until
// TearDown destroys root. Tests may hide, disable or rebind views freely, as SetUp builds a fresh
// tree for each.
class ViewMouse : public ::testing::Test {
 public:  // the hit-test table names the views by member pointer
  void SetUp() override {
    host = FakeHost::Make();
    root = MakeView(Rect{0, 0, 100, 100});
    // Set before the children are added: AddView hands its own host on to the child, so the
    // subtree built below reports to the same one.
    root->SetHost(host);
    a = Child(root, Rect{10, 10, 20, 20}, 0);
    b = Child(root, Rect{30, 10, 20, 20}, 0);  // shares the column x = 30 with a
    hidden = Child(root, Rect{60, 60, 10, 10}, 0);
    hidden->Show(false);
    d = Child(root, Rect{70, 70, 20, 20}, 1);
    g = Child(d, Rect{5, 5, 5, 5}, 0);
    below = Child(root, Rect{5, 5, 90, 90}, -1);
  }
  void TearDown() override {
    // Consumes the creator's reference to root and, through Cleanup, the tree's references to the
    // host. The fixture's own host reference goes after that.
    root->DoDestroy();
    host->Release();
  }
  static View* Child(View* parent, const Rect& rect, int layer) {
    View* child = MakeView(rect);
    parent->AddView(child, layer);
    // AddView took its own reference, so after this the tree alone keeps the child alive and the
    // returned pointer is borrowed.
    child->Release();
    return child;
  }
  // Records the points a view's own handler sees and answers `result`.
  Handler* Own(View* view, HLVRESULT result, std::vector<Point>& points) {
    // The handler captures points by reference and stays on the view until TearDown, when the
    // test's local vectors are already gone. No mouse event may therefore be sent once the test
    // body has ended.
    Handler* handler = Handler::Make([&points, result, view](Event& event) {
      if (!IsMouseEvent(event.type)) return view->HandleEvent(event);
      points.push_back(static_cast<MouseEvent&>(event).GetPoint());
      return result;
    });
    view->SetEventHandler(handler);
    handler->Release();
    return handler;
  }

  FakeHost* host = nullptr;
  View *root = nullptr, *a = nullptr, *b = nullptr, *hidden = nullptr, *d = nullptr, *g = nullptr, *below = nullptr;
};

TEST_F(ViewMouse, FindViewTable) {
  const struct {
    Point point;
    unsigned depth;
    bool visibleOnly;
    View* ViewMouse::*expected;  // null member: no view
  } cases[] = {
      {{30, 30}, 0xFFFFFFFF, true, &ViewMouse::b},  // shared corner: the later sibling
      {{10, 10}, 0xFFFFFFFF, true, &ViewMouse::a},
      {{29, 30}, 0xFFFFFFFF, true, &ViewMouse::a},
      {{30, 31}, 0xFFFFFFFF, true, &ViewMouse::below},
      {{65, 65}, 0xFFFFFFFF, true, &ViewMouse::below},  // the hidden view is skipped
      {{65, 65}, 0xFFFFFFFF, false, &ViewMouse::hidden},
      {{77, 77}, 0xFFFFFFFF, true, &ViewMouse::g},
      {{77, 77}, 1, true, &ViewMouse::d},
      {{77, 77}, 0, true, &ViewMouse::root},
      {{100, 100}, 0xFFFFFFFF, true, &ViewMouse::root},  // root's own far corner
      {{101, 50}, 0xFFFFFFFF, true, nullptr},
      {{-1, 0}, 0xFFFFFFFF, true, nullptr},
  };
  for (const auto& row : cases) {
    View* want = row.expected ? this->*row.expected : nullptr;
    EXPECT_EQ(root->FindView(row.point, row.depth, row.visibleOnly), want)
        << row.point.x << ", " << row.point.y << " depth " << row.depth;
  }
  // Asking for visible views ends the search at the hidden root, before its children are looked
  // at. Without that condition the same point still reaches a.
  root->Show(false);
  EXPECT_EQ(root->FindView(Point{10, 10}, 0xFFFFFFFF, true), nullptr);
  EXPECT_EQ(root->FindView(Point{10, 10}, 0xFFFFFFFF, false), a);
}

TEST_F(ViewMouse, TheLaterSiblingTakesTheSharedEdgeAndTheEventStops) {
  std::vector<Point> seenA, seenB, seenBelow;
  Own(a, S_OK, seenA);
  Own(b, S_OK, seenB);
  Own(below, S_OK, seenBelow);
  MouseEvent click(VIEW_EVENT::LBUTTON_DOWN, root, Point{30, 30});
  EXPECT_EQ(root->ProcessEvent(click), S_OK);
  ASSERT_EQ(seenB.size(), 1u);
  // b starts at (30, 10), so the root's (30, 30) arrives as (0, 20).
  EXPECT_EQ(seenB[0], (Point{0, 20}));
  EXPECT_TRUE(seenA.empty());
  EXPECT_TRUE(seenBelow.empty());
  // The caller's event must read as it was sent, although b saw a local point.
  EXPECT_EQ(click.GetPoint(), (Point{30, 30}));
  EXPECT_EQ(click.GetView(), root);
  // One past the far edge belongs to the next view down.
  MouseEvent outside(VIEW_EVENT::LBUTTON_DOWN, root, Point{29, 31});
  root->ProcessEvent(outside);
  ASSERT_EQ(seenBelow.size(), 1u);
  // a reaches down to y = 30 inclusive, so (29, 31) misses it; less the origin (5, 5) of below
  // that gives (24, 26).
  EXPECT_EQ(seenBelow[0], (Point{24, 26}));
}

TEST_F(ViewMouse, ADecliningViewPassesToLowerLayersNotToItsSiblings) {
  std::vector<Point> seenA, seenB, seenBelow;
  Own(a, S_OK, seenA);
  Own(b, S_FALSE, seenB);
  Own(below, S_FALSE, seenBelow);
  MouseEvent click(VIEW_EVENT::LBUTTON_DOWN, root, Point{30, 30});
  EXPECT_EQ(root->ProcessEvent(click), S_OK);
  EXPECT_EQ(seenB.size(), 1u);
  // a also contains (30, 30) on its edge, but it shares layer 0 with b, which was asked first and
  // declined. The next view asked is in layer -1.
  EXPECT_TRUE(seenA.empty());
  ASSERT_EQ(seenBelow.size(), 1u);
  EXPECT_EQ(seenBelow[0], (Point{25, 25}));
  // Nobody took it: the parent becomes the focus.
  EXPECT_EQ(host->focused, root);
  MouseEvent move(VIEW_EVENT::MOUSE_MOVE, root, Point{30, 30});
  root->ProcessEvent(move);
  EXPECT_EQ(host->entered, root);
  // Root took the move itself, so the point is reported in root's own coordinates.
  EXPECT_EQ(host->enteredAt, (Point{30, 30}));
}

TEST_F(ViewMouse, TheDeepestTakingViewBecomesHoveredAndFocused) {
  MouseEvent move(VIEW_EVENT::MOUSE_MOVE, root, Point{77, 78});
  root->ProcessEvent(move);
  EXPECT_EQ(host->entered, g);
  // g lies at 70 + 5 = 75 on both axes of root, so (77, 78) becomes (2, 3).
  EXPECT_EQ(host->enteredAt, (Point{2, 3}));
  for (std::int32_t type : {VIEW_EVENT::LBUTTON_DOWN, VIEW_EVENT::RBUTTON_DOWN, VIEW_EVENT::MBUTTON_DOWN,
                            VIEW_EVENT::XBUTTON_DOWN}) {
    // Cleared on each round, so that a press which reports nothing cannot pass on the previous
    // result.
    host->focused = nullptr;
    MouseEvent press(type, root, Point{40, 12});
    root->ProcessEvent(press);
    EXPECT_EQ(host->focused, b) << type;
  }
  // Button up, wheel and the hover notices change neither.
  host->focused = nullptr;
  host->entered = nullptr;
  for (std::int32_t type : {std::int32_t{514}, std::int32_t{522}, std::int32_t{VIEW_EVENT::MOUSE_ENTER},
                            std::int32_t{EVENT::MOUSE_LEAVE}}) {
    MouseEvent other(type, root, Point{40, 12});
    EXPECT_EQ(root->ProcessEvent(other), S_OK);
  }
  EXPECT_EQ(host->focused, nullptr);
  EXPECT_EQ(host->entered, nullptr);
  // A disabled view takes nothing: the event stays with its parent.
  b->Enable(false);
  MouseEvent press(VIEW_EVENT::LBUTTON_DOWN, root, Point{40, 12});
  root->ProcessEvent(press);
  // a ends at x = 30, so with b disabled the next view holding (40, 12) is below, in layer -1.
  EXPECT_EQ(host->focused, below);
}

TEST_F(ViewMouse, CommandsAndContextMenusClimbUnchanged) {
  std::vector<std::uintptr_t> views;
  Handler* top = Handler::Make([&views](Event& event) {
    views.push_back(event.param1);
    return S_OK;
  });
  root->BindEvent(top, EVENT::COMMAND);
  root->BindEvent(top, EVENT::CONTEXT_MENU);
  for (std::int32_t type : {EVENT::COMMAND, EVENT::CONTEXT_MENU}) {
    Event event(type, 56);
    // The pointer to g marks where the event began; reading it back at root shows that the climb
    // left param1 alone.
    event.param1 = reinterpret_cast<std::uintptr_t>(g);
    EXPECT_EQ(g->ProcessEvent(event), S_OK);
  }
  EXPECT_EQ(views, (std::vector<std::uintptr_t>(2, reinterpret_cast<std::uintptr_t>(g))));
  root->UnbindEvent(top, EVENT::COMMAND);
  Event unanswered(EVENT::COMMAND, 56);
  EXPECT_EQ(g->ProcessEvent(unanswered), S_OK);  // the top of the tree answers 0
  // The CONTEXT_MENU binding is still in place and is released by Cleanup at tear-down; only the
  // creator's reference goes here.
  top->Release();
}

TEST_F(ViewMouse, NotificationsBypassBindings) {
  Handler* all = Handler::Make([](Event&) { return S_OK; });
  // Registered both as a binding and as the view's own handler, so a delivery by either path would
  // show in seen.
  g->BindEvent(all, -1);
  g->SetEventHandler(all);
  Event notice(EVENT::DATA_UPDATE, 48);
  EXPECT_EQ(g->ProcessEvent(notice), S_FALSE);
  EXPECT_TRUE(all->seen.empty());
  // One below the limit is still an ordinary event: it reaches the handler, and just once despite
  // the two registrations.
  Event below(EVENT::NOTIFICATIONS - 1, 48);
  EXPECT_EQ(g->ProcessEvent(below), S_OK);
  EXPECT_EQ(all->seen.size(), 1u);
  all->Release();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
