// Handlers that change the tree, the bindings or the view itself while the
// view is calling them. Each row does one harmful thing in ordinary widget
// code; the walk must finish on live memory (the sanitizer build checks)
// and every view and handler must be freed afterwards (the module counters
// return to their start).
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "helvar/ui/Canvas.h"
#include "ui/view/tests/ViewTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

// root (the test's reference) with x and y in layer 0, y holding z; the
// children are held by their parents only.
struct Scene {
  // The scene owns one reference to the host and one to the root, and x, y and z are borrowed
  // pointers. A row may free any of the views, so code after a dispatch must not assume that a
  // pointer here is still good.
  FakeHost* host;
  Canvas* canvas;
  View* root;
  View* x;
  View* y;
  View* z;
  // Set by the row that gives up the test's root reference itself, so that the test body does not
  // tear down a root that is already gone.
  bool rootTornDown = false;
  int calls = 0;
};

// The result is borrowed: AddView takes the parent's reference and Release gives up the creator's,
// so the pointer is good while the parent keeps the child.
View* Child(View* parent, const Rect& rect) {
  View* child = MakeView(rect);
  parent->AddView(child, 0);
  child->Release();
  return child;
}

// A widget gives its own reference to Destroy.
void Dismiss(View* view) {
  // Destroy consumes one reference, and the scene's children have none beyond their parent's, so
  // one is added for it to take.
  view->AddRef();
  view->Destroy();
}

// Installs an own handler that runs `act` on events of `type` and hands
// every event on to the view's default behaviour.
void OnEvent(View* view, std::int32_t type, std::function<void()> act) {
  // The closure keeps a plain pointer, as a counted one would make view and handler hold each
  // other. It calls the view again after `act`, even when `act` destroyed it, so the dispatch has
  // to keep both view and handler alive until the closure returns.
  Handler* handler = Handler::Make([view, type, act](Event& event) {
    if (event.type == type) act();
    return view->HandleEvent(event);
  });
  view->SetEventHandler(handler);
  handler->Release();
}

void Paint(Scene& s) { s.root->Draw(s.canvas, Rect{0, 0, 100, 100}, true); }

// The root routes the click by position. With the test's rects, (15,15) lies in x, which spans 10
// to 30; (55,55) lies in y, which starts at 40, and becomes (15,15) there, inside z.
void Click(Scene& s, const Point& at) {
  MouseEvent click(VIEW_EVENT::LBUTTON_DOWN, s.root, at);
  s.root->ProcessEvent(click);
}

struct Row {
  const char* name;
  std::function<void(Scene&)> run;
};

const Row kRows[] = {
    {"bound handler unbinds itself; the next still runs once",
     [](Scene& s) {
       Handler* self = nullptr;
       // `self` is captured by reference because it is assigned after the closure is built. Once
       // the row has released its own reference the binding holds the last one, so unbinding gives
       // up the object whose code is running.
       self = Handler::Make([&s, &self](Event&) {
         s.x->UnbindEvent(self, 300);
         return S_FALSE;
       });
       Handler* next = Handler::Make([&s](Event&) {
         ++s.calls;
         return S_FALSE;
       });
       s.x->BindEvent(self, 300);
       s.x->BindEvent(next, 300);
       self->Release();
       next->Release();
       Event event(300, 40);
       s.x->ProcessEvent(event);
       s.x->ProcessEvent(event);
       // One call for each of the two dispatches: skipping `next` after the removal would give 1,
       // and running it twice would give 3.
       EXPECT_EQ(s.calls, 2);
     }},
    {"bound handler unbinds and frees a later one, which is not called",
     [](Scene& s) {
       Handler* later = Handler::Make([&s](Event&) {
         ++s.calls;
         return S_FALSE;
       });
       Handler* first = Handler::Make([&s, later](Event&) {
         s.x->UnbindEvent(later, -1);
         return S_FALSE;
       });
       s.x->BindEvent(first, -1);
       s.x->BindEvent(later, -1);
       first->Release();
       later->Release();
       Event event(300, 40);
       s.x->ProcessEvent(event);
       EXPECT_EQ(s.calls, 0);
     }},
    {"own handler clears itself while it runs",
     [](Scene& s) {
       Handler* own = Handler::Make([&s](Event& event) {
         // This drops the last reference to the handler, and the next line still reads the
         // closure's captured `s`.
         s.x->SetEventHandler(nullptr);
         return s.x->HandleEvent(event);
       });
       s.x->SetEventHandler(own);
       own->Release();
       Event event(300, 40);
       s.x->ProcessEvent(event);
     }},
    {"paint handler adds children to its parent",
     [](Scene& s) {
       OnEvent(s.x, VIEW_EVENT::PAINT, [&s] {
         for (int i = 0; i < 3; ++i) Child(s.root, Rect{i, i, 5, 5});
       });
       Paint(s);
     }},
    {"paint handler destroys a later sibling, which is not painted",
     [](Scene& s) {
       OnEvent(s.x, VIEW_EVENT::PAINT, [&s] { Dismiss(s.y); });
       OnEvent(s.y, VIEW_EVENT::PAINT, [&s] { ++s.calls; });
       Paint(s);
       EXPECT_EQ(s.calls, 0);
     }},
    {"paint handler destroys the view whose walk is running",
     [](Scene& s) {
       OnEvent(s.x, VIEW_EVENT::PAINT, [&s] {
         s.rootTornDown = true;
         // No reference is added here, unlike in Dismiss: the test's own one is consumed in the
         // middle of the root's walk.
         s.root->Destroy();
       });
       Paint(s);
     }},
    {"paint handler destroys its own view",
     [](Scene& s) {
       OnEvent(s.z, VIEW_EVENT::PAINT, [&s] { Dismiss(s.z); });
       Paint(s);
     }},
    {"click handler destroys its own view",
     [](Scene& s) {
       OnEvent(s.x, VIEW_EVENT::LBUTTON_DOWN, [&s] { Dismiss(s.x); });
       Click(s, Point{15, 15});
     }},
    {"click handler destroys the parent that routes the click",
     [](Scene& s) {
       OnEvent(s.z, VIEW_EVENT::LBUTTON_DOWN, [&s] { Dismiss(s.y); });
       Click(s, Point{55, 55});
     }},
    {"click handler clears its parent, which held its last reference",
     [](Scene& s) {
       OnEvent(s.z, VIEW_EVENT::LBUTTON_DOWN, [&s] { s.y->ClearView(); });
       Click(s, Point{55, 55});
     }},
    {"move handler destroys its view",
     [](Scene& s) {
       OnEvent(s.y, VIEW_EVENT::MOVE, [&s] { Dismiss(s.y); });
       // MOVE is announced before the new rect is stored, so SetRect still has work to do on a
       // view that its handler has destroyed.
       s.y->SetRect(Rect{1, 1, 2, 2});
     }},
    {"show handler destroys its view",
     [](Scene& s) {
       OnEvent(s.y, EVENT::SHOW_WINDOW, [&s] { Dismiss(s.y); });
       s.y->Show(false);
     }},
    {"scroll handler destroys its view between the two requests",
     [](Scene& s) {
       OnEvent(s.y, EVENT::HSCROLL, [&s] { Dismiss(s.y); });
       // Both coordinates differ from the start at (0,0), so a horizontal and a vertical request
       // are due, and the view is destroyed during the first.
       s.y->ScrollTo(Point{1, 1});
     }},
    {"destroy handler adds a child to its dying parent",
     [](Scene& s) {
       OnEvent(s.z, VIEW_EVENT::DESTROY, [&s] { Child(s.y, Rect{0, 0, 1, 1}); });
       Dismiss(s.y);
     }},
};

class ViewReentrancy : public ::testing::TestWithParam<Row> {};

TEST_P(ViewReentrancy, FinishesOnLiveMemoryAndFreesEverything) {
  // The canvas is made before the counters are read and released after they are compared, so it
  // does not disturb the balance.
  Canvas* canvas = Canvas::CreateInstance(Size{100, 100}, &HLV_MODULE);
  ASSERT_NE(canvas, nullptr);
  const std::int32_t objects = HLV_MODULE.objects.load();
  const std::int32_t uiObjects = HLV_MODULE.uiObjects.load();
  {
    Scene s{FakeHost::Make(), canvas, MakeView(Rect{0, 0, 100, 100}), nullptr, nullptr, nullptr};
    s.root->SetHost(s.host);
    s.x = Child(s.root, Rect{10, 10, 20, 20});
    s.y = Child(s.root, Rect{40, 40, 40, 40});
    s.z = Child(s.y, Rect{10, 10, 10, 10});
    GetParam().run(s);
    if (!s.rootTornDown) s.root->DoDestroy();
    EXPECT_EQ(s.host->Refs(), 1u);
    s.host->Release();
  }
  EXPECT_EQ(HLV_MODULE.objects.load(), objects);
  EXPECT_EQ(HLV_MODULE.uiObjects.load(), uiObjects);
  canvas->Release();
}

// The framework accepts only letters, digits and underscores in a parameter's name and needs each
// name to be unique, so two rows must still differ once spaces and punctuation are dropped.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Handlers, ViewReentrancy, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace UI
}  // namespace Helvar
