// 3D windows over a recording engine: no display needed.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "core/components/ComponentManager.h"
#include "core/components/tests/BuiltInRecordCheck.h"
#include "core/events/tests/WxConsole.h"
#include "helvar/ModuleContext.h"
#include "helvar/ObjectManager.h"
#include "helvar/Utils.h"
#include "helvar/ui/View.h"
#include "ui/manager/tests/RecordingShell.h"
#include "ui/view/tests/ViewTestSupport.h"
#include "ui/window/MessageNumbers.h"
#include "ui/window/WindowObject.h"
#include "ui/window/tests/FakeEngine.h"
#include "ui/window/tests/WindowTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

::testing::Environment* const g_console = ::testing::AddGlobalTestEnvironment(new Helvar::test::WxConsole);

using test::FakeEngine;
using test::Recorder;
using test::RunIdle;

// Each test has to let go of every window, view and handler it makes: TearDown compares the two
// module counters with the values SetUp read before the engine was made.
class Window3D : public ::testing::Test {
 protected:
  void SetUp() override {
    objects_ = HLV_MODULE.objects.load();
    uiObjects_ = HLV_MODULE.uiObjects.load();
    engine = new FakeEngine;
  }
  void TearDown() override {
    // Destroyed windows wait for the idle event to be freed, so it has to run before the counters
    // are compared, and while the engine still exists.
    RunIdle();
    delete engine;
    EXPECT_EQ(HLV_MODULE.objects.load(), objects_) << "windows, views or canvases left alive";
    EXPECT_EQ(HLV_MODULE.uiObjects.load(), uiObjects_) << "handlers left alive";
  }

  // A 3D window without a parent, as the launcher's root becomes one.
  Window* Root(const char* name, int orderZ = 0) {
    Window* window = NewWindow(Point{0, 0}, Size{100, 80}, L"root", &HLV_MODULE);
    EXPECT_EQ(window->SetOrderZ(orderZ), S_OK);
    EXPECT_EQ(window->EnableRenderMode(true, false), S_OK);
    names[window] = name;
    return window;
  }
  // Placed in the ring at its final level.
  Window* Child(Window* parent, const char* name, int orderZ = 0, Size size = Size{10, 10}) {
    Window* window = NewWindow(Point{5, 5}, size, L"child", &HLV_MODULE);
    window->SetOrderZ(orderZ);
    names[window] = name;
    EXPECT_EQ(window->SetParent(parent), S_OK) << name;
    return window;
  }
  // The count comes first because the index operator alone would add an empty entry for an unknown
  // window.
  std::string Name(const Window* window) { return names.count(window) ? names[window] : "?"; }
  // Needs a closed ring: the walk up ends only on reaching `start` again, which is itself left out
  // of the list.
  std::string RingUp(Window* start) {
    std::string ring;
    for (Window* at = start->GetUpper(); at != start; at = at->GetUpper()) ring += (ring.empty() ? "" : " ") + Name(at);
    return ring;
  }
  // Lists from the head of the child list to its null end, so the newest child comes first.
  std::string Children(Window* parent) {
    std::string list;
    for (Window* at = parent->GetChild(); at; at = at->GetNext()) list += (list.empty() ? "" : " ") + Name(at);
    return list;
  }
  // Destroys a window the test holds one reference on.
  static void Drop(Window* window) { window->Destroy(); }

  // Constructing one is enough to make it RenderEngine::GetInstance(), as
  // PickRayThroughTheViewport checks.
  FakeEngine* engine = nullptr;
  // What the recorders saw; outlives the windows freed in TearDown.
  std::vector<std::string> log;
  // Keyed by address and not cleared when a window is freed; Root and Child overwrite the entry if
  // an address comes back.
  std::map<const Window*, std::string> names;

 private:
  std::int32_t objects_ = 0;
  std::int32_t uiObjects_ = 0;
};

TEST_F(Window3D, TreeLinksAndRingOrderWithTheBarrier) {
  Window* root = Root("root", INT_MIN);
  Window* a = Child(root, "a", 5);
  Window* b = Child(root, "b", 1);
  Window* c = Child(root, "c", 3);
  Window* d = Child(root, "d", 3);
  EXPECT_EQ(Children(root), "d c b a") << "new children go to the head";
  EXPECT_EQ(a->GetParent(), root);
  EXPECT_EQ(RingUp(root), "b c d a") << "growing render order, equal orders in arrival order";
  // A window at INT_MIN stops the walk up: whatever comes later from the
  // root lands below it.
  Window* x = Child(root, "x", INT_MIN);
  // The first window above the root is now x at INT_MIN, so y goes in below it although 7 is the
  // highest level in the ring.
  Window* y = Child(root, "y", 7);
  EXPECT_EQ(RingUp(root), "y x b c d a");
  // Re-sorted from the former upper neighbour.
  EXPECT_EQ(a->SetOrderZ(0), S_OK);
  EXPECT_EQ(RingUp(root), "a y x b c d");
  // The z translation is subtracted from the level: 3 - 10 = -7 is below b at 1 but above x at
  // INT_MIN, so c moves between those two.
  EXPECT_EQ(c->SetTranslateZ(10.0f), S_OK);
  EXPECT_EQ(c->GetRenderOrder(), 3 - 10);
  EXPECT_EQ(RingUp(root), "a y x c b d");
  // A grandchild is inserted next to its parent.
  Window* g = Child(b, "g", 2);
  EXPECT_EQ(RingUp(root), "a y x c b g d");
  // Each Drop gives back the one reference the test got on creation; children go before their
  // parents and the root last.
  for (Window* w : {g, a, b, c, d, x, y, root}) Drop(w);
}

TEST_F(Window3D, DestroyMarksTheSubtreeAndIdleFreesChildrenFirst) {
  Window* root = Root("root");
  Window* parent = Child(root, "p");
  Window* first = Child(parent, "c1");
  Window* second = Child(parent, "c2");
  for (Window* w : {parent, first, second}) {
    Recorder* recorder = Recorder::Make(log, Name(w));
    w->SetMessageHandler(recorder);
    // The window keeps its own reference, so "free" is logged only when the window lets its
    // handler go.
    recorder->Release();
    View* view = View::CreateInstance(Rect{0, 0, 10, 10}, L"content", 0, nullptr, &HLV_MODULE);
    // The name is captured by value, since the handler is called long after this loop pass has
    // ended.
    Handler* handler = Handler::Make([this, name = Name(w)](Event& event) {
      if (event.type == 2) log.push_back("view " + name);
      return S_FALSE;
    });
    view->SetEventHandler(handler);
    handler->Release();
    w->SetContentView(view, false);
    view->Release();
  }
  // From here the children no longer live by the test's references, while the parent gets a second
  // one so that Destroy can be called on it twice.
  first->Release();
  second->Release();
  parent->AddRef();
  // One of the two references on the parent is left, hence a result above zero; the destroy
  // message is sent all the same.
  EXPECT_GT(parent->Destroy(), 0);
  // The parent hears of it first, then the children from the head of the list, so c2 comes before
  // c1.
  EXPECT_EQ(log, (std::vector<std::string>{"2 p", "2 c2", "2 c1"}));
  EXPECT_TRUE(first->IsDestroyed() && second->IsDestroyed());
  parent->Destroy();  // already destroyed: only lets go of the reference
  EXPECT_EQ(log.size(), 3u) << "nothing freed before the idle event";
  RunIdle();
  // Freeing runs the other way, children before the parent. Within each window the content view is
  // destroyed before the message handler is released.
  EXPECT_EQ(log, (std::vector<std::string>{"2 p", "2 c2", "2 c1", "view c2", "free c2", "view c1", "free c1", "view p",
                                           "free p"}));
  EXPECT_EQ(root->GetChild(), nullptr);
  Drop(root);
}

TEST_F(Window3D, PresentationCallsReachTheEngine) {
  Window* root = Root("root");
  Window* w = Child(root, "w", 0, Size{30, 20});
  auto* object = FakeEngine::Of(w->GetContext());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(w->GetImplWindow(), nullptr);
  EXPECT_EQ(object->width, 30u);

  Recorder* recorder = Recorder::Make(log, "w");
  // With a window set, the recorder passes messages on after logging them, so the window's own
  // handling still runs. The pointer is borrowed and adds no reference.
  recorder->window = w;
  // 15 is watched although the expected log has none: moving, showing and resizing must not paint
  // by themselves.
  recorder->logged = [](UINT message) { return message == 3 || message == 5 || message == 15 || message == 24; };
  w->SetMessageHandler(recorder);
  recorder->Release();

  EXPECT_EQ(w->SetAlpha(0x80), S_OK);
  // The alpha goes into all four bytes of the color.
  EXPECT_EQ(object->color, 0x80808080u);
  EXPECT_EQ(w->SetPosition(Point{40, 50}), S_OK);
  // The engine is given the sum of position and translation: 40 + 1.5 = 41.5 and 50 - 2.5 = 47.5.
  EXPECT_EQ(w->SetTranslate(Vector3T<float>{1.5f, -2.5f, 0.0f}), S_OK);
  EXPECT_FLOAT_EQ(object->position.x, 41.5f);
  EXPECT_FLOAT_EQ(object->position.y, 47.5f);
  EXPECT_EQ(w->SetRotateY(0.25f), S_OK) << "3D windows turn";
  EXPECT_FLOAT_EQ(object->angles.y, 0.25f);
  Point point{100, 100};
  EXPECT_EQ(w->ScreenToClient(point), E_FAIL) << "callers rely on the failure";
  // 100 - 41.5 = 58.5 and 100 - 47.5 = 52.5 lose their fractions. The way back gives 99.5 twice,
  // cut to 99, so a round trip can end one pixel short.
  EXPECT_EQ(point, (Point{58, 52})) << "and on the conversion (truncated)";
  EXPECT_EQ(w->ClientToScreen(point), E_FAIL);
  EXPECT_EQ(point, (Point{99, 99}));

  EXPECT_EQ(w->Show(true), S_OK);
  EXPECT_TRUE(w->IsShown());
  EXPECT_TRUE(object->visible);
  // Showing a shown window succeeds but sends no second message 24, as the log below proves.
  EXPECT_EQ(w->Show(true), S_OK);

  // The new object of the new size keeps the old one's state.
  EXPECT_EQ(w->SetSize(Size{0, 5}), E_INVALIDARG);
  EXPECT_EQ(w->SetSize(Size{60, 40}), S_OK);
  auto* resized = FakeEngine::Of(w->GetContext());
  // A new size means a new render object, so `object` is compared here but no longer read.
  ASSERT_NE(resized, object);
  EXPECT_EQ(resized->width, 60u);
  EXPECT_TRUE(resized->visible);
  EXPECT_EQ(resized->color, 0x80808080u);
  EXPECT_FLOAT_EQ(resized->position.x, 41.5f);
  EXPECT_FLOAT_EQ(resized->angles.y, 0.25f);
  // One 3 for SetPosition and SetTranslate together, one 24 for the two Show calls, and one 5 for
  // the accepted size; the refused size sends nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"3 w", "24 w", "5 w"}));

  EXPECT_EQ(w->Update(nullptr, Point{0, 0}, 255), E_INVALIDARG);
  EXPECT_EQ(w->SetCursor(CURSOR::HAND), E_NOTIMPL);
  EXPECT_EQ(w->GetHandle(), nullptr) << "the engine renders for no window here";
  Drop(w);
  Drop(root);
}

TEST_F(Window3D, PaintJoinsInvalidRectanglesAndDrawsOnce) {
  Window* root = Root("root");
  Window* w = Child(root, "w", 0, Size{40, 40});
  View* view = View::CreateInstance(Rect{0, 0, 40, 40}, L"content", 0, nullptr, &HLV_MODULE);
  std::vector<Rect> painted;
  Handler* handler = Handler::Make([&painted](Event& event) {
    // The cast holds only for type 15, so the type is checked first.
    if (event.type == 15) painted.push_back(static_cast<PaintEvent&>(event).rect);
    return S_FALSE;
  });
  view->SetEventHandler(handler);
  handler->Release();
  EXPECT_EQ(w->SetContentView(view, true), S_OK);
  view->Release();
  EXPECT_EQ(w->Update(), 0) << "the first paint covers the window";
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0], (Rect{0, 0, 40, 40}));
  EXPECT_EQ(w->Update(), S_FALSE) << "nothing dirty: no paint";
  EXPECT_EQ(w->Invalidate(Rect{0, 0, 10, 10}), S_OK);
  EXPECT_EQ(w->Invalidate(Rect{20, 20, 5, 5}), S_OK);
  EXPECT_EQ(w->Invalidate(Rect{3, 3, 0, 9}), S_OK) << "an empty rectangle changes nothing";
  EXPECT_EQ(w->Update(), 0);
  ASSERT_EQ(painted.size(), 2u);
  // Rectangles are x, y, width and height. The second one ends at 20 + 5 = 25, so the box around
  // both is 25 by 25 from the origin, including area that neither covers.
  EXPECT_EQ(painted[1], (Rect{0, 0, 25, 25}));
  // One engine update for each paint; the Update that returned S_FALSE added none.
  EXPECT_EQ(FakeEngine::Of(w->GetContext())->updates, 2u);
  // The paint before emptied the dirty area, so a paint message sent directly succeeds without
  // reaching the view.
  EXPECT_EQ(w->ProcessMessage(15, 0, 0), 0) << "an empty dirty area draws nothing";
  EXPECT_EQ(painted.size(), 2u);
  Drop(w);
  Drop(root);
}

// Faults of the text that the window mends.
TEST_F(Window3D, ContentViewMayBeCleared) {
  Window* root = Root("root");
  View* view = View::CreateInstance(Rect{0, 0, 5, 5}, L"content", 0, nullptr, &HLV_MODULE);
  bool destroyed = false;
  Handler* handler = Handler::Make([&destroyed](Event& event) {
    // Once set, the flag stays set whatever events follow.
    destroyed = destroyed || event.type == 2;
    return S_FALSE;
  });
  view->SetEventHandler(handler);
  handler->Release();
  root->SetContentView(view, false);
  // The window is now what keeps the view alive, so clearing it destroys the view at once, without
  // an idle event.
  view->Release();
  EXPECT_EQ(root->SetContentView(nullptr, true), S_OK);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(root->GetContentView(), nullptr);
  EXPECT_EQ(root->SetContentView(nullptr, false), S_OK);
  Drop(root);
}

TEST_F(Window3D, ParentCyclesAreRefused) {
  Window* root = Root("root");
  Window* a = Child(root, "a");
  Window* b = Child(a, "b");
  EXPECT_EQ(a->SetParent(a), E_INVALIDARG);
  // b is a child of a; the check looks at all descendants, since the next line tries the root
  // under its grandchild b.
  EXPECT_EQ(a->SetParent(b), E_INVALIDARG);
  EXPECT_EQ(root->SetParent(b), E_INVALIDARG);
  // A refused call must leave the tree as it was.
  EXPECT_EQ(b->GetParent(), a);
  EXPECT_EQ(b->SetParent(root), S_OK) << "moving within the tree is fine";
  EXPECT_EQ(Children(root), "b a");
  EXPECT_EQ(Children(a), "");
  for (Window* w : {a, b, root}) Drop(w);
}

TEST_F(Window3D, ChildWithoutPresentationIsNotCreated) {
  Window* root = Root("root");
  engine->refuseObjects = true;
  EXPECT_EQ(Window::CreateInstance(root, Point{0, 0}, Size{4, 4}, L"lost", &HLV_MODULE), nullptr)
      << "a window that can never show is not handed out";
  // Frees whatever was left of the failed creation, so that the root can be checked for a leftover
  // child.
  RunIdle();
  EXPECT_EQ(root->GetChild(), nullptr);
  engine->refuseObjects = false;
  // Without a parent the window needs no render object yet; SetParent is the step that asks for
  // one and fails. The orphan still belongs to the test afterwards and has to be dropped.
  Window* orphan = NewWindow(Point{0, 0}, Size{4, 4}, L"orphan", &HLV_MODULE);
  engine->refuseObjects = true;
  EXPECT_EQ(orphan->SetParent(root), E_FAIL);
  engine->refuseObjects = false;
  Drop(orphan);
  Drop(root);
}

TEST_F(Window3D, CleanupEndsTheDragAndItsCapture) {
  RecordingShell launcher;
  SetShellSteps(&launcher);
  Window* root = Root("root");
  Window* dragged = Child(root, "dragged");
  EXPECT_EQ(dragged->StartDrag(), E_FAIL) << "a hidden render object takes no capture";
  dragged->Show(true);
  dragged->Transparent(true);
  EXPECT_EQ(dragged->StartDrag(), E_FAIL) << "nor does a transparent one";
  dragged->Transparent(false);
  EXPECT_EQ(dragged->StartDrag(), S_OK);
  EXPECT_TRUE(dragged->IsDragging());
  EXPECT_EQ(launcher.captured, dragged);
  EXPECT_EQ(dragged->Focus(), S_OK);
  EXPECT_EQ(launcher.focused, dragged);
  // Dropped in mid-drag without StopDrag, so freeing the window has to release the capture.
  Drop(dragged);
  RunIdle();
  EXPECT_EQ(launcher.captured, nullptr);

  // No drag is left to stop for anyone else.
  Window* other = Child(root, "other");
  Recorder* recorder = Recorder::Make(log, "other");
  recorder->logged = [](UINT message) { return message == Window::DRAG_STOP_MESSAGE; };
  other->SetMessageHandler(recorder);
  recorder->Release();
  EXPECT_FALSE(other->IsDragging());
  other->StopDrag();
  EXPECT_TRUE(log.empty());
  Drop(other);
  Drop(root);
  // `launcher` is a local, so the shell steps must stop pointing at it before the test returns.
  SetShellSteps(nullptr);
}

TEST(WindowRecord, RegistryCreatesCountedTracedWindows) {
  ExpectBuiltInRecord(Window::STATIC_OBJECT_INFO, HLV_ID_CWindow, HLV_ID_OWindow, L"Window");
  const std::int32_t before = HLV_MODULE.objects.load();
  ASSERT_TRUE(Utils::Initial());
  ASSERT_TRUE(ObjectManager::Initial());
  ASSERT_TRUE(ComponentManager::Initial());
  {
    ModuleContext context(nullptr, nullptr);
    // The requester carries the context in which references to the new window's module id are
    // counted.
    MODULE requester = {{0}, {0}, {0}, &context};
    void* out = nullptr;
    ASSERT_EQ(ObjectManager::GetInstance()->Instance(&requester, HLV_ID_CWindow, HLV_ID_IWindow, nullptr, &out), S_OK);
    auto* window = static_cast<Window*>(out);
    EXPECT_EQ(context.ReferenceCount(HLV_ID_OWindow), 1);
    // `out` still holds the window from the call above, so finding it null shows that a refused
    // query clears it.
    EXPECT_EQ(window->QueryInterface(HLV_ID_IView, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // The only reference goes here, and the counts drop at once, with neither Destroy nor an idle
    // event.
    EXPECT_EQ(window->Release(), 0u);
    EXPECT_EQ(context.ReferenceCount(HLV_ID_OWindow), 0);
  }
  // Shut down in the reverse order of the start, after the block above has ended the context.
  ComponentManager::Cleanup();
  ObjectManager::Cleanup();
  Utils::Cleanup();
  EXPECT_EQ(HLV_MODULE.objects.load(), before);
}

TEST(RenderEngineBase, PickRayThroughTheViewport) {
  FakeEngine engine;
  EXPECT_EQ(RenderEngine::GetInstance(), &engine);
  // 801 halved in whole pixels is 400, so (400, 300) is the centre and its ray runs straight
  // ahead.
  engine.Resize(0, 0, 801, 600);
  engine.SetPickStep(2.0f);
  test::FakeObject object(1, 1, 1, engine.log);
  Vector origin{}, far{};
  ASSERT_TRUE(engine.GetPickRay(&object, 400, 300, origin, far));
  EXPECT_EQ(far.x, 0.0f);
  EXPECT_EQ(far.y, 0.0f);
  EXPECT_EQ(far.z, 10000.0f);
  ASSERT_TRUE(engine.GetPickRay(&object, 0, 600, origin, far));
  // Two units for each pixel from the centre: (0 - 400) * 2 = -800. The y axis points up, so (300
  // - 600) * 2 = -600, and y = 600 still counts as inside.
  EXPECT_EQ(far.x, -800.0f);
  EXPECT_EQ(far.y, -600.0f);
  EXPECT_FALSE(engine.GetPickRay(nullptr, 1, 1, origin, far));
  EXPECT_FALSE(engine.GetPickRay(&object, 802, 1, origin, far));
  EXPECT_FALSE(engine.GetPickRay(&object, -1, 1, origin, far)) << "left of the viewport is outside too";
  engine.SetBackgroundColor(0x11223344u);
  EXPECT_EQ(engine.GetBackgroundColor(), 0x11223344u);
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
