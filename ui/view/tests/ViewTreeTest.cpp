// The tree itself: creation through the object model, children in layers,
// hosts, bindings and dispatch, geometry and state announcements,
// scrolling and tear-down.
#include <gtest/gtest.h>

#include <vector>

#include "core/components/ComponentManager.h"
#include "core/components/tests/BuiltInRecordCheck.h"
#include "helvar/ModuleContext.h"
#include "helvar/ObjectManager.h"
#include "helvar/Utils.h"
#include "ui/view/ViewObject.h"
#include "ui/view/tests/ViewTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

using Types = std::vector<std::int32_t>;

// An outer object that aggregates a view and counts what reaches it.
class Outer final : public IUnknown {
 public:
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IUnknown*>(this)}});
  }
  std::uint32_t AddRef() override { return ++refs; }
  // Reaching zero deletes nothing, because the tests keep this object on the stack and read `refs`
  // as a plain tally.
  std::uint32_t Release() override { return --refs; }
  std::uint32_t refs = 1;
};

TEST(ViewObject, CreateCountsAndRecordNamesTheView) {
  const std::int32_t before = HLV_MODULE.objects.load();
  View* view = MakeView(Rect{1, 2, 30, 40}, 7);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(HLV_MODULE.objects.load(), before + 1);
  EXPECT_EQ(view->GetVisualRect(), (Rect{1, 2, 30, 40}));
  EXPECT_EQ(view->GetID(), 7);
  EXPECT_TRUE(view->IsShown());
  EXPECT_TRUE(view->IsEnabled());
  EXPECT_FALSE(view->IsVisible());  // no host
  EXPECT_EQ(view->GetAlpha(), 255);
  void* out = nullptr;
  // A successful query adds a reference, which the Release below gives back. The failing query
  // after it takes none, so the last Release reaches 0.
  EXPECT_EQ(view->QueryInterface(HLV_ID_IView, &out), S_OK);
  EXPECT_EQ(out, view);
  view->Release();
  // `out` still holds the view from the query before, so the null check that follows proves that a
  // failed query clears it.
  EXPECT_EQ(view->QueryInterface(HLV_ID_IWindow, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(view->Release(), 0u);
  EXPECT_EQ(HLV_MODULE.objects.load(), before);

  ExpectBuiltInRecord(View::STATIC_OBJECT_INFO, HLV_ID_CView, HLV_ID_OView, L"View");
}

TEST(ViewObject, AggregatedViewCountsOnTheOuterObject) {
  const std::int32_t before = HLV_MODULE.objects.load();
  Outer outer;
  // `inout` carries two things: the outer unknown going in, and the view's own inner unknown
  // coming out. The checks below make sure that it was replaced.
  IUnknown* inout = &outer;
  View* view = View::CreateInstance(Rect{0, 0, 5, 5}, L"button", 3, &inout, &HLV_MODULE);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(inout, nullptr);
  EXPECT_NE(inout, static_cast<IUnknown*>(&outer));
  EXPECT_EQ(outer.refs, 1u);  // the borrowed pointer took nothing
  // References taken through the view are forwarded to the outer object, so its count goes from 1
  // to 2 and back to 1.
  view->AddRef();
  EXPECT_EQ(outer.refs, 2u);
  view->Release();
  void* out = nullptr;
  // The inner unknown hands out the view interface itself, as Outer answers for IUnknown alone.
  // The reference it adds counts on the outer object, where the Release through the view gives it
  // back.
  ASSERT_EQ(inout->QueryInterface(HLV_ID_IView, &out), S_OK);
  EXPECT_EQ(out, view);
  view->Release();
  // The inner unknown's reference is the view's life.
  EXPECT_EQ(inout->Release(), 0u);
  EXPECT_EQ(HLV_MODULE.objects.load(), before);
}

TEST(ViewObject, FactoryCreatesAndAggregatesOnlyForIUnknown) {
  ViewFactory* factory = new ViewFactory;
  EXPECT_EQ(factory->GetInfo(), &View::STATIC_OBJECT_INFO);
  const std::int32_t before = HLV_MODULE.objects.load();
  void* out = nullptr;
  ASSERT_EQ(factory->CreateInstance(&HLV_MODULE, nullptr, HLV_ID_IView, &out), S_OK);
  auto* view = static_cast<View*>(out);
  EXPECT_EQ(view->GetID(), -1);
  EXPECT_EQ(view->GetVisualRect(), (Rect{0, 0, 0, 0}));
  view->Release();
  Outer outer;
  // An aggregating caller has to receive the inner unknown, since that is what controls the view's
  // life. Asking for another interface together with an outer object is therefore refused.
  EXPECT_EQ(factory->CreateInstance(&HLV_MODULE, &outer, HLV_ID_IView, &out), CLASS_E_NOAGGREGATION);
  ASSERT_EQ(factory->CreateInstance(&HLV_MODULE, &outer, HLV_ID_IUnknown, &out), S_OK);
  static_cast<IUnknown*>(out)->Release();
  EXPECT_EQ(HLV_MODULE.objects.load(), before);
  factory->Release();
}

// Trace nodes come from the utilities service's heap.
TEST(ViewObject, TracedInTheRequestersContext) {
  ASSERT_TRUE(Utils::Initial());
  {
    // The block ends the context before Utils::Cleanup takes away the heap that its trace nodes
    // come from.
    ModuleContext context(nullptr, nullptr);
    MODULE requester = {{0}, {0}, {0}, &context};
    View* view = View::CreateInstance(Rect{0, 0, 1, 1}, nullptr, -1, nullptr, &requester);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(context.ReferenceCount(HLV_ID_OView), 1);
    view->Release();
    EXPECT_EQ(context.ReferenceCount(HLV_ID_OView), 0);
  }
  Utils::Cleanup();
}

TEST(ViewObject, RegistryCreatesViewsByObjectAndClassId) {
  // The three services start in this order and are cleaned up in reverse, after the block has
  // ended the context and the views made through them.
  ASSERT_TRUE(Utils::Initial());
  ASSERT_TRUE(ObjectManager::Initial());
  ASSERT_TRUE(ComponentManager::Initial());
  {
    ModuleContext context(nullptr, nullptr);
    MODULE requester = {{0}, {0}, {0}, &context};
    ObjectManager& objects = *ObjectManager::GetInstance();
    void* byObject = nullptr;
    void* byClass = nullptr;
    ASSERT_EQ(objects.Create(&requester, HLV_ID_OView, HLV_ID_IView, nullptr, &byObject), S_OK);
    ASSERT_EQ(objects.Instance(&requester, HLV_ID_CView, HLV_ID_IView, nullptr, &byClass), S_OK);
    // One request names the object id and the other the class id, yet both give a new view, and
    // the context counts both under the object id.
    EXPECT_NE(byObject, byClass);
    EXPECT_EQ(context.ReferenceCount(HLV_ID_OView), 2);
    Outer outer;
    void* out = nullptr;
    EXPECT_EQ(objects.Create(&requester, HLV_ID_OView, HLV_ID_IView, &outer, &out), CLASS_E_NOAGGREGATION);
    ASSERT_EQ(objects.Create(&requester, HLV_ID_OView, HLV_ID_IUnknown, &outer, &out), S_OK);
    EXPECT_EQ(static_cast<IUnknown*>(out)->Release(), 0u);
    EXPECT_EQ(static_cast<View*>(byObject)->Release(), 0u);
    EXPECT_EQ(static_cast<View*>(byClass)->Release(), 0u);
    // A zero here also covers the refused aggregation above: it must leave no count behind for a
    // view that was not handed out.
    EXPECT_EQ(context.ReferenceCount(HLV_ID_OView), 0);
  }
  ComponentManager::Cleanup();
  ObjectManager::Cleanup();
  Utils::Cleanup();
}

class ViewTree : public ::testing::Test {
 protected:
  // The counters are read before the host and the root exist, so that TearDown can expect the same
  // values. The root sits at (10,20) rather than at the origin, which makes a missed conversion to
  // host coordinates show up in the repaint tests.
  void SetUp() override {
    objects = HLV_MODULE.objects.load();
    uiObjects = HLV_MODULE.uiObjects.load();
    host = FakeHost::Make();
    root = MakeView(Rect{10, 20, 200, 100});
    root->SetHost(host);
  }
  void TearDown() override {
    // DoDestroy gives up the test's root reference and takes the remaining tree down. The host
    // must then be back to the test's single reference. A handler that a test forgets to release
    // shows up in the uiObjects check below.
    root->DoDestroy();
    EXPECT_EQ(host->Refs(), 1u);
    host->Release();
    EXPECT_EQ(HLV_MODULE.objects.load(), objects);
    EXPECT_EQ(HLV_MODULE.uiObjects.load(), uiObjects);
  }
  // A child owned by root only.
  View* Child(const Rect& rect, int layer = 0, View* parent = nullptr) {
    View* child = MakeView(rect);
    (parent ? parent : root)->AddView(child, layer);
    child->Release();
    return child;
  }

  std::int32_t objects = 0;
  std::int32_t uiObjects = 0;
  FakeHost* host = nullptr;
  View* root = nullptr;
  // A member rather than a local, since handlers may still write to it while TearDown destroys the
  // root, after the test body's variables are gone.
  Types log;
};

TEST_F(ViewTree, LayersAscendInsertionOrderWithinALayer) {
  View* a = Child(Rect{0, 0, 1, 1}, 5);
  View* b = Child(Rect{0, 0, 1, 1}, -2);
  View* c = Child(Rect{0, 0, 1, 1}, 5);
  EXPECT_EQ(root->GetViewCount(5), 2u);
  EXPECT_EQ(root->GetView(0, 5), a);
  EXPECT_EQ(root->GetView(1, 5), c);
  // An index past the end of a layer gives null, as does a layer without views further down.
  EXPECT_EQ(root->GetView(2, 5), nullptr);
  EXPECT_EQ(root->GetView(0, -2), b);
  EXPECT_EQ(root->GetView(0, 9), nullptr);
  // Adding to the same parent moves the child to the end of the layer.
  EXPECT_EQ(root->AddView(a, 5), S_OK);
  EXPECT_EQ(root->GetView(0, 5), c);
  EXPECT_EQ(root->GetView(1, 5), a);
  EXPECT_EQ(root->RemoveView(b), S_OK);
  EXPECT_EQ(root->GetViewCount(-2), 0u);
  EXPECT_EQ(root->RemoveView(b), E_FAIL);
  EXPECT_EQ(root->RemoveView(nullptr), E_INVALIDARG);
}

TEST_F(ViewTree, MovingAChildHeldOnlyByItsOldParentKeepsItAlive) {
  View* first = Child(Rect{0, 0, 10, 10});
  View* second = Child(Rect{0, 0, 10, 10});
  // `first` holds the sole reference to this view, so AddView has to secure it before it detaches
  // it from the old parent; otherwise the move would free it halfway.
  View* moved = Child(Rect{1, 1, 2, 2}, 0, first);
  EXPECT_EQ(second->AddView(moved, 3), S_OK);
  EXPECT_EQ(moved->GetParent(), second);
  EXPECT_EQ(first->GetViewCount(0), 0u);
  EXPECT_EQ(second->GetView(0, 3), moved);
  EXPECT_EQ(moved->GetHost(), host);
}

TEST_F(ViewTree, RefusesCyclesAndNull) {
  View* child = Child(Rect{0, 0, 10, 10});
  View* grandchild = Child(Rect{0, 0, 5, 5}, 0, child);
  EXPECT_EQ(root->AddView(nullptr, 0), E_INVALIDARG);
  EXPECT_EQ(child->AddView(child, 0), E_INVALIDARG);
  // The refusal has to look at all ancestors: the root is two levels above the grandchild, and
  // accepting it would close a loop. The next line tries the direct parent.
  EXPECT_EQ(grandchild->AddView(root, 0), E_INVALIDARG);
  EXPECT_EQ(grandchild->AddView(child, 0), E_INVALIDARG);
  EXPECT_EQ(child->GetParent(), root);
  // ExistView searches the whole subtree below the view, not just its direct children. Null counts
  // as present, and a parent is not found from its child.
  EXPECT_TRUE(root->ExistView(grandchild));
  EXPECT_TRUE(root->ExistView(nullptr));
  EXPECT_FALSE(child->ExistView(root));
}

TEST_F(ViewTree, HostFollowsTheSubtree) {
  View* child = Child(Rect{0, 0, 10, 10});
  View* grandchild = Child(Rect{0, 0, 5, 5}, 0, child);
  EXPECT_EQ(grandchild->GetHost(), host);
  EXPECT_TRUE(grandchild->IsVisible());
  // IsVisible takes the ancestors into account, while IsShown reports the view's own flag.
  // IsEnabled behaves like IsVisible: the grandchild is not disabled itself, yet answers false
  // once its parent is.
  child->Show(false);
  EXPECT_FALSE(grandchild->IsVisible());
  EXPECT_TRUE(grandchild->IsShown());
  child->Enable(false);
  EXPECT_FALSE(grandchild->IsEnabled());
  // RemoveView drops the root's reference, which is the last one. This one keeps the child alive
  // for the checks and is consumed by DoDestroy.
  child->AddRef();
  EXPECT_EQ(root->RemoveView(child), S_OK);
  EXPECT_EQ(grandchild->GetHost(), nullptr);
  EXPECT_EQ(child->GetParent(), nullptr);
  child->DoDestroy();
}

TEST_F(ViewTree, ClearViewWithoutHostRemovesChildrenAndFails) {
  View* loose = MakeView(Rect{0, 0, 10, 10});
  Child(Rect{0, 0, 1, 1}, 0, loose);
  Child(Rect{0, 0, 1, 1}, 1, loose);
  // The result reports the lack of a host, not that nothing was done: both layers are empty
  // afterwards.
  EXPECT_EQ(loose->ClearView(), E_FAIL);
  EXPECT_EQ(loose->GetViewCount(0) + loose->GetViewCount(1), 0u);
  loose->Release();
}

TEST_F(ViewTree, HandlersBoundToTheTypeRunBeforeCatchAllsThenTheOwnHandler) {
  Types& order = log;  // outlives the bindings, which hear the tear-down
  // `result` decides what a recorder does to the dispatch: S_FALSE declines the event and lets it
  // travel on, while another value takes it and ends the walk.
  auto recorder = [&order](std::int32_t tag, HLVRESULT result) {
    return Handler::Make([&order, tag, result](Event&) {
      order.push_back(tag);
      return result;
    });
  };
  Handler* all = recorder(1, S_FALSE);
  Handler* typed = recorder(2, S_FALSE);
  // 42 is an arbitrary value, used to show that ProcessEvent passes on the own handler's result
  // unchanged.
  Handler* own = recorder(3, 42);
  // The catch-all is bound before the typed handler and still runs after it, so the order comes
  // from the kind of binding first and from the time of binding second.
  ASSERT_EQ(root->BindEvent(all, -1), S_OK);
  ASSERT_EQ(root->BindEvent(typed, 300), S_OK);
  ASSERT_EQ(root->BindEvent(typed, 300), S_OK);  // called twice
  root->SetEventHandler(own);
  Event event(300, 40);
  EXPECT_EQ(root->ProcessEvent(event), 42);
  EXPECT_EQ(order, (Types{2, 2, 1, 3}));

  // The first handler that takes the event ends the dispatch.
  Handler* taker = recorder(4, S_OK);
  // Although bound last, this handler belongs to type 300 and so runs before the catch-all. Tag 2
  // runs twice and declines, tag 4 takes the event, and tags 1 and 3 are not reached.
  root->BindEvent(taker, 300);
  order.clear();
  EXPECT_EQ(root->ProcessEvent(event), S_OK);
  EXPECT_EQ(order, (Types{2, 2, 4}));

  // Notifications skip bindings and the own handler.
  order.clear();
  Event notice(EVENT::TASK_DONE, 56);
  // Bound to exactly the notification's type, so the empty log shows that the binding was skipped
  // and not merely that nothing matched.
  root->BindEvent(typed, EVENT::TASK_DONE);
  EXPECT_EQ(root->ProcessEvent(notice), S_FALSE);
  EXPECT_TRUE(order.empty());

  EXPECT_EQ(root->UnbindEvent(typed, 301), E_FAIL);
  // Unbinding needs the same handler and the same type as the binding: `all` is registered under
  // -1, so asking for 300 finds nothing even though it does receive events of type 300.
  EXPECT_EQ(root->UnbindEvent(all, 300), E_FAIL);
  EXPECT_EQ(root->UnbindEvent(nullptr, 300), E_INVALIDARG);
  EXPECT_EQ(root->BindEvent(nullptr, 300), E_INVALIDARG);
  // Removes one of the two identical bindings, so tag 2 is logged once in the next dispatch,
  // before tag 4 takes the event.
  EXPECT_EQ(root->UnbindEvent(typed, 300), S_OK);
  order.clear();
  root->ProcessEvent(event);
  EXPECT_EQ(order, (Types{2, 4}));
  for (Handler* handler : {all, typed, own, taker}) handler->Release();
}

TEST_F(ViewTree, DefaultHandlingOfOtherTypes) {
  const struct {
    std::int32_t type;
    HLVRESULT result;
  } cases[] = {{VIEW_EVENT::SET_FOCUS, S_OK}, {VIEW_EVENT::KILL_FOCUS, S_OK}, {VIEW_EVENT::MOVE, S_FALSE},
               {EVENT::SHOW_WINDOW, S_FALSE}, {256, S_FALSE},                {EVENT::HSCROLL, S_FALSE}};
  for (const auto& row : cases) {
    Event event(row.type, 48);
    // HandleEvent is called directly, which leaves bindings and an own handler out and shows the
    // view's default answer alone.
    EXPECT_EQ(root->HandleEvent(event), row.result) << row.type;
  }
  // A paint record without a canvas, or too short to be one, fails.
  PaintEvent paint(root, nullptr, Rect{0, 0, 1, 1}, 255, false);
  EXPECT_EQ(root->HandleEvent(paint), E_FAIL);
  // The second argument is the size the record declares. The type says paint but 40 bytes do not
  // cover a paint record, so the size has to be checked before any paint field is read.
  Event shortPaint(VIEW_EVENT::PAINT, 40);
  EXPECT_EQ(root->HandleEvent(shortPaint), E_FAIL);
}

TEST_F(ViewTree, MoveAndSizeAreAnnouncedAndMayBeRewritten) {
  View* child = Child(Rect{5, 5, 10, 10});
  child->SetTranslate(Vector2T<float>{2.9f, -1.5f});
  // `child` is captured without a reference, because the child's binding holds this handler and a
  // counted pointer would keep both alive for good.
  Handler* veto = Handler::Make([child](Event& event) {
    auto& move = static_cast<GeometryEvent&>(event);
    EXPECT_EQ(move.GetView(), child);
    Point current{};
    child->GetPosition(current);
    // While the handler runs the child still has its old position. Writing that into the event
    // makes the requested place equal to the current one, so SetPosition finds no change and
    // repaints nothing.
    move.SetPoint(current);  // cancels the move
    return S_OK;
  });
  child->BindEvent(veto, VIEW_EVENT::MOVE);
  // Without an action the handler records each type it sees and declines it, so it watches without
  // altering the outcome.
  Handler* sizes = Handler::Make();
  child->BindEvent(sizes, VIEW_EVENT::SIZE);
  // Building the scene and translating the child may already have asked for repaints, so the list
  // is emptied before counting.
  host->invalidated.clear();
  child->SetPosition(Point{50, 50});
  EXPECT_EQ(veto->seen.size(), 1u);
  EXPECT_TRUE(host->invalidated.empty());
  child->SetPosition(Point{5, 5});  // unchanged: no event
  EXPECT_EQ(veto->seen.size(), 1u);

  child->SetSize(Size{20, 4});
  EXPECT_EQ(sizes->seen, (Types{VIEW_EVENT::SIZE}));
  // Old and new rect joined, moved by the truncated translation (2, -1)
  // and the root's visual position.
  ASSERT_EQ(host->invalidated.size(), 1u);
  // The old rect {5,5,10,10} and the new {5,5,20,4} join to {5,5,20,10}. The translation (2,-1)
  // moves that to {7,4,20,10}, and the root's (10,20) to {17,24,20,10}.
  EXPECT_EQ(host->invalidated[0], (Rect{17, 24, 20, 10}));
  // The visual rect includes the translation but stays relative to the parent; GetHostPosition
  // below adds the root's (10,20) to its corner.
  EXPECT_EQ(child->GetVisualRect(), (Rect{7, 4, 20, 4}));
  Point hosted{};
  child->GetHostPosition(hosted);
  EXPECT_EQ(hosted, (Point{17, 24}));
  veto->Release();
  sizes->Release();
}

TEST_F(ViewTree, TranslationRepaintsOldAndNewPlaceWithoutEvent) {
  View* child = Child(Rect{5, 5, 10, 10});
  Handler* any = Handler::Make();
  child->BindEvent(any, -1);
  host->invalidated.clear();
  // -3.7 is cut towards zero to -3, so the child goes from x 5 to x 2; rounding down would give 1.
  // Old and new place join to {2,5,13,10}, which is {12,25,13,10} for the host.
  child->SetTranslateX(-3.7f);
  ASSERT_EQ(host->invalidated.size(), 1u);
  EXPECT_EQ(host->invalidated[0], (Rect{12, 25, 13, 10}));
  EXPECT_EQ(child->GetVisualRect(), (Rect{2, 5, 10, 10}));
  // Setting the same translation again must not ask for another repaint.
  child->SetTranslateX(-3.7f);
  EXPECT_EQ(host->invalidated.size(), 1u);
  EXPECT_TRUE(any->seen.empty());
  any->Release();
}

TEST_F(ViewTree, ShowAndEnableAnnounceTheirStates) {
  View* child = Child(Rect{5, 5, 10, 10});
  Handler* refuse = Handler::Make([](Event& event) {
    // The handler writes the state the child already has, so Show finds nothing to change: the
    // child stays shown and no repaint is requested.
    static_cast<StateEvent&>(event).SetState(true);
    return S_OK;
  });
  child->BindEvent(refuse, EVENT::SHOW_WINDOW);
  host->invalidated.clear();
  child->Show(false);  // the handler keeps it shown
  EXPECT_TRUE(child->IsShown());
  EXPECT_TRUE(host->invalidated.empty());
  child->UnbindEvent(refuse, EVENT::SHOW_WINDOW);
  child->Show(false);
  EXPECT_FALSE(child->IsShown());
  EXPECT_EQ(host->invalidated.size(), 1u);
  Handler* states = Handler::Make();
  // Bound to all types, so a repeated hide that announced itself would add SHOW_WINDOW to the
  // list. The single ENABLE shows that the second Enable(false) is silent too.
  child->BindEvent(states, -1);
  child->Show(false);  // unchanged: no event
  child->Enable(false);
  child->Enable(false);
  EXPECT_EQ(states->seen, (Types{VIEW_EVENT::ENABLE}));
  EXPECT_FALSE(child->IsEnabled());
  refuse->Release();
  states->Release();
}

TEST_F(ViewTree, ScrollingAnnouncesRequests) {
  std::vector<std::pair<std::int32_t, std::uint32_t>> requests;
  std::vector<std::int32_t> values;
  // The closure refers to locals, yet its bindings last until TearDown. It is therefore bound to
  // the two scroll types alone: a catch-all binding would also hear the tear-down, when these
  // vectors are gone.
  Handler* scroll = Handler::Make([&](Event& event) {
    auto& request = static_cast<ScrollEvent&>(event);
    requests.emplace_back(event.type, request.GetRequest());
    values.push_back(request.position);
    return S_OK;
  });
  root->BindEvent(scroll, EVENT::HSCROLL);
  root->BindEvent(scroll, EVENT::VSCROLL);
  // The view already stands at (0,0), so neither coordinate gives a request.
  root->ScrollTo(Point{0, 0});
  EXPECT_TRUE(requests.empty());
  root->ScrollBy(0, 5);
  root->ScrollTo(Point{3, 4});
  // ScrollBy(0,5) announces the vertical target 5 and nothing for the unchanged horizontal axis.
  // ScrollTo then announces 3 horizontally before 4 vertically.
  EXPECT_EQ(values, (Types{5, 3, 4}));
  EXPECT_EQ(requests[0], std::make_pair(std::int32_t{EVENT::VSCROLL}, std::uint32_t{SCROLL_REQUEST::THUMB_POSITION}));
  EXPECT_EQ(requests[1].first, EVENT::HSCROLL);

  // A count of zero is a bad argument even while no range is set; a valid count without a range is
  // a different failure.
  EXPECT_EQ(root->ScrollLine(0), E_INVALIDARG);
  EXPECT_EQ(root->ScrollLine(1), E_FAIL);  // no range
  EXPECT_EQ(root->SetScrollRange(Size{-1, 5}), E_FAIL);
  // With a width of 10 and no height, line and page scrolling fall back to the horizontal axis.
  // Once the range is 10 by 20 the vertical axis is preferred.
  ASSERT_EQ(root->SetScrollRange(Size{10, 0}), S_OK);
  requests.clear();
  // The sign picks the direction and the count is not repeated as requests: -2 lines give a single
  // LINE_UP, and 3 pages a single PAGE_DOWN.
  EXPECT_EQ(root->ScrollLine(-2), S_OK);
  EXPECT_EQ(root->ScrollPage(3), S_OK);
  ASSERT_EQ(root->SetScrollRange(Size{10, 20}), S_OK);
  EXPECT_EQ(root->ScrollLine(1), S_OK);
  const std::vector<std::pair<std::int32_t, std::uint32_t>> expected = {
      {EVENT::HSCROLL, SCROLL_REQUEST::LINE_UP}, {EVENT::HSCROLL, SCROLL_REQUEST::PAGE_DOWN},
      {EVENT::VSCROLL, SCROLL_REQUEST::LINE_DOWN}};
  EXPECT_EQ(requests, expected);

  // Only the upper bound is checked, each coordinate on its own.
  root->SetScrollPosition(Point{-5, 30});
  Point position{};
  root->GetScrollPosition(position);
  // -5 is below the bound of 10 and is stored although negative. 30 exceeds 20, so y keeps its
  // former 0 instead of being cut to 20.
  EXPECT_EQ(position, (Point{-5, 0}));
  EXPECT_TRUE(root->IsScrollable(SCROLL::BOTH));
  // A range of zero on an axis makes that axis not scrollable, while the other one is unaffected.
  root->SetScrollRange(Size{0, 20});
  EXPECT_FALSE(root->IsScrollable(SCROLL::HORIZONTAL));
  EXPECT_TRUE(root->IsScrollable(SCROLL::VERTICAL));
  EXPECT_FALSE(root->IsScrollable(static_cast<SCROLL::DIRECT>(4)));
  scroll->Release();
}

TEST_F(ViewTree, DestroyRepaintsTearsDownAndTellsHandlersOnce) {
  View* child = Child(Rect{5, 5, 10, 10});
  View* grandchild = Child(Rect{1, 1, 2, 2}, 0, child);
  Handler* watcher = Handler::Make();
  Handler* own = Handler::Make();
  // The handlers sit on the grandchild while the child is destroyed, so the test also shows that
  // the tear-down reaches the levels below and announces itself there.
  grandchild->BindEvent(watcher, VIEW_EVENT::DESTROY);
  grandchild->SetEventHandler(own);
  child->AddRef();  // the creator's reference, which Destroy consumes
  host->invalidated.clear();
  EXPECT_EQ(child->Destroy(), S_OK);
  EXPECT_EQ(watcher->seen, (Types{VIEW_EVENT::DESTROY}));
  // The own handler is offered all types, so a single entry means that the tear-down sent the
  // grandchild one DESTROY and no other event.
  EXPECT_EQ(own->seen, (Types{VIEW_EVENT::DESTROY}));
  // Back to the test's own reference: the dying view let go of its binding here and of its own
  // handler in the next check.
  EXPECT_EQ(watcher->Refs(), 1u);
  EXPECT_EQ(own->Refs(), 1u);
  EXPECT_EQ(root->GetViewCount(0), 0u);
  ASSERT_FALSE(host->invalidated.empty());
  // The child's rect {5,5,10,10} moved by the root's (10,20). Just the first entry is compared, so
  // further repaints during the tear-down are allowed.
  EXPECT_EQ(host->invalidated[0], (Rect{15, 25, 10, 10}));
  watcher->Release();
  own->Release();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
