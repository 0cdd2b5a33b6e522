#pragma once
// A small concrete menu and item over the real toolkit on a private
// display: items of chosen heights drawn as filled rectangles, image icon
// loaders, the animation timer on a driven clock, a desktop shell that
// answers message boxes and counts warnings, the launcher and the settings
// dialog behind the host services' seams, an action filter that records
// what runs, and the module's object counters checked after each test.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include <climits>
#include <deque>
#include <string>
#include <vector>

#include "api/host/tests/FakeSeams.h"
#include "api/itemformat/tests/XmlFixture.h"
#include "core/object/tests/RefCountedStub.h"
#include "helvar/EventManager.h"
#include "helvar/IExecute.h"
#include "helvar/Log.h"
#include "helvar/ObjectFactory.h"
#include "helvar/ObjectManager.h"
#include "helvar/TaskManager.h"
#include "helvar/UnknownImpl.h"
#include "helvar/Utils.h"
#include "helvar/api/Hlv1API.h"
#include "helvar/api/IconLoader.h"
#include "helvar/api/IconShopConfig.h"
#include "helvar/api/ItemBase.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/ShellSteps.h"
#include "helvar/ui/UIManager.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "ui/animator/AnimatorClock.h"
#include "ui/widgets/tests/Recorders.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace Helvar {
namespace UI {
namespace test {

inline std::uint32_t g_menuClock = 0;
inline std::uint32_t MenuClock() { return g_menuClock; }

constexpr int kItemWidth = 60;

class TestItem final : public ItemBase, public UnknownImpl {
 public:
  // An item of `height` in `owner`, loaded from `node` (which it then
  // owns); null, with `node` left where it was, when it does not load.
  static TestItem* Make(MenuBase* owner, wxXmlNode* node, int height) {
    auto* item = new TestItem;
    if (!item->Create(Rect{0, 0, kItemWidth, height}, owner, -1, &HLV_MODULE) || !item->Load(node, wxString())) {
      item->Destroy();
      return nullptr;
    }
    return item;
  }
  // An item that has no view, so that no menu can add it.
  static TestItem* MakeViewless(wxXmlNode* node) {
    auto* item = new TestItem;
    if (!item->Load(node, wxString())) {
      item->Release();
      return nullptr;
    }
    return item;
  }
  using ItemBase::GetMenuNode;
  HLVRESULT QueryInterface(const UID& iid, void** out) override { return ItemBase::QueryInterface(iid, out); }
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }
  void OnDraw(Canvas& canvas, const Rect& area, std::uint8_t alpha) override {
    canvas.Fill(GetIcon(IconLoader::NORMAL, Fallback()), Point{0, 0}, area, alpha);
  }
  void GetIconInfo(IconShopConfig& config, wxString& ns) override {
    config.name = "test";
    config.size = Size{32, 32};
    ns.clear();
  }
  // A grey square: what an item without a loaded icon shows.
  static const Bitmap& Fallback() {
    static const Bitmap grey = [] {
      Bitmap bitmap(8, 8);
      std::fill_n(bitmap.GetPixels(), 64, 0xFF808080u);
      return bitmap;
    }();
    return grey;
  }
};

class TestMenu final : public MenuBase, public UnknownImpl {
 public:
  // A 200 px high column in a 100 x 220 window, 10 px between items;
  // `heights` are the heights of the items made, in order (then 40).
  static TestMenu* Make(std::deque<int> heights = {}, MenuBase* parent = nullptr, int menuHeight = 200) {
    return new TestMenu(std::move(heights), parent, menuHeight);
  }
  HLVRESULT QueryInterface(const UID& iid, void** out) override { return MenuBase::QueryInterface(iid, out); }
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }

  ItemBase* CreateItem(MenuBase* owner, wxXmlNode* node) override {
    if (refuseItems > 0) {
      --refuseItems;
      return nullptr;
    }
    if (viewlessItems > 0) {
      --viewlessItems;
      return TestItem::MakeViewless(node);
    }
    int height = 40;
    if (!heights_.empty()) {
      height = heights_.front();
      heights_.pop_front();
    }
    return TestItem::Make(owner, node, height);
  }
  IconLoader* CreateIconLoader(ItemBase* item, const wxString& normal, const wxString& hover,
                               const wxString& press) override {
    return new ImageIconLoader(item->GetView(), Size{32, 32}, iconFolder, normal, hover, press);
  }
  void OnMenuChange(std::size_t count) override { changes.push_back(count); }

  using MenuBase::DismissLauncher;
  using MenuBase::ExecuteItemAction;
  using MenuBase::FocusItem;
  using MenuBase::GetItemActionEffect;
  using MenuBase::LayoutMenu;
  using MenuBase::LoadItem;

  // The top of each item view, in list order.
  std::vector<int> Tops() const {
    std::vector<int> tops;
    for (unsigned i = 0; i < GetItemCount(); ++i) {
      Rect rect;
      GetItem(i)->GetView()->GetRect(rect);
      tops.push_back(rect.y);
    }
    return tops;
  }
  int ScrollY() const {
    Point position;
    GetMenuView()->GetScrollPosition(position);
    return position.y;
  }

  int refuseItems = 0;
  int viewlessItems = 0;
  wxString iconFolder;
  std::vector<std::size_t> changes;

 private:
  TestMenu(std::deque<int> heights, MenuBase* parent, int menuHeight)
      : MenuBase(parent, Size{100, menuHeight + 20}, Rect{0, 10, 100, menuHeight}, Size{10, 10}, L"Test Menu"),
        heights_(std::move(heights)) {
    GetMenuView()->SetScrollRange(Size{0, INT_MAX});
    GetMenuView()->SetEventHandler(static_cast<IEventHandler*>(this));
    if (GetWindow()) GetWindow()->SetMessageHandler(this);
  }
  std::deque<int> heights_;
};

// Message boxes come from here: each question is answered with the next
// answer once its modal loop runs, and its text is kept.
class BoxShell final : public ShellSteps {
 public:
  void Startup() override {}
  void ConfigLauncher(IConfig&) override {}
  void SetNotificationPosition(std::int32_t) override {}
  void Shutdown() override {}
  bool HasThemeManager() override { return false; }
  bool LoadTheme(const UID&) override { return false; }
  Window* CreateMessageBox(const wchar_t* caption, const wchar_t* text, std::int32_t style) override {
    questions.push_back(std::wstring(caption) + L"|" + text + L"|" + std::to_wstring(style));
    Window* box = Window::CreateInstance(nullptr, Point{0, 0}, Size{10, 10}, L"Box", &HLV_MODULE);
    const int answer = answers.empty() ? 5104 : answers.front();
    if (!answers.empty()) answers.pop_front();
    wxTheApp->CallAfter([box, answer] { box->EndModal(answer); });
    return box;
  }
  bool LauncherExists() override { return true; }
  bool IsLauncherShown() override { return true; }
  bool IsLauncherAnimating() override { return false; }
  void HideLauncher() override {}
  std::int32_t GetLauncherMode() override { return 1; }
  void UpdateLauncherWindow() override {}
  wxWindow* GetLauncherWindow() override { return nullptr; }
  HLVRESULT FocusLauncherWindow(Window*) override { return S_OK; }
  HLVRESULT CaptureLauncherWindow(Window*) override { return S_OK; }
  HLVRESULT RunThemeChooser(int&, UID&) override { return E_FAIL; }
  void CreateOverlay() override {}
  bool ShowOverlay(std::int32_t kind) override {
    if (kind == 2) ++warnings;
    return true;
  }
  void DestroyOverlay() override {}

  std::deque<int> answers;
  std::vector<std::wstring> questions;
  int warnings = 0;
};

struct Executed {
  std::wstring file;
  std::int32_t action;
};

// Takes every execute request over and answers `result`.
class RecordingFilter final : public stubs::RefCountedStub<IExecute> {
 public:
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IExecute, static_cast<IExecute*>(this)},
                                  {HLV_ID_IUnknown, static_cast<IExecute*>(this)}});
  }
  HLVRESULT Execute(UI::IWindow*, const wchar_t* file, const wchar_t*, const wchar_t*, std::int32_t action,
                    std::int32_t) override {
    runs.push_back({file ? file : L"", action});
    return result;
  }
  static inline std::vector<Executed> runs;
  static inline HLVRESULT result = S_OK;
};

class FilterFactory final : public FactoryT<&HLV_MODULE> {
 public:
  using FactoryT::CreateInstance;
  HLVRESULT CreateInstance(MODULE*, IUnknown*, const UID& iid, void** out) override {
    auto* filter = new RecordingFilter;
    const HLVRESULT answer = filter->QueryInterface(iid, out);
    filter->Release();
    return answer;
  }
  const OBJECT_INFO* GetInfo() override { return nullptr; }
};

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::GetInstance().SetLogLevel(LOG::ERROR);
    wxTheApp->Bind(wxEVT_IDLE, &Window::HandleIdle);
    ASSERT_TRUE(EventManager::Initial());
    ASSERT_TRUE(Utils::Initial());
    ASSERT_TRUE(ObjectManager::Initial());
    ASSERT_TRUE(TaskManager::Initial());
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    UIManager::SetShellSteps(&shell);
    ASSERT_TRUE(UIManager::Initial());
    g_menuClock = 1000;
    SetAnimatorTickSource(&MenuClock);
    frame_ = new wxFrame(nullptr, wxID_ANY, "launcher");
    launcher.window = frame_;
    RecordingFilter::runs.clear();
    RecordingFilter::result = S_OK;
    MenuBase::MarkModified(false);
    uiObjects_ = HLV_MODULE.uiObjects.load();
  }
  void TearDown() override {
    Pump();
    EXPECT_EQ(HLV_MODULE.uiObjects.load(), uiObjects_) << "every toolkit object made by the test is gone";
    SetAnimatorTickSource(nullptr);
    UIManager::Cleanup();
    UIManager::SetShellSteps(nullptr);
    if (factory_) {
      Hlv1UnregisterObject(HLV_ID_NULL, HLV_ID_NULL, &HLV_MODULE);
      factory_->Release();
    }
    TaskManager::Cleanup();
    Pump();
    ObjectManager::Cleanup();
    Utils::Cleanup();
    EventManager::Cleanup();
    frame_->Destroy();
    wxTheApp->Unbind(wxEVT_IDLE, &Window::HandleIdle);
  }

  // Queued events, then the idle handlers (destroyed windows go there).
  static void Pump() {
    for (int round = 0; round < 3; ++round) {
      wxTheApp->ProcessPendingEvents();
      wxTheApp->ProcessIdle();
    }
  }
  // The animation timer's tick `ms` after the clock's start.
  void At(std::uint32_t ms) {
    g_menuClock = 1000 + ms;
    UIManager::GetAnimatorTimer()->Notify();
  }
  void RecordActions() {
    factory_ = new FilterFactory;
    ASSERT_EQ(Hlv1RegisterObject(HLV_ID_CActionFilter, UID{0x7E57F17E, 1, 2, {3}}, factory_, &HLV_MODULE), S_OK);
  }
  // A loaded menu; the element is parsed from `xml`.
  TestMenu* Loaded(const std::string& xml, std::deque<int> heights = {}) {
    TestMenu* menu = TestMenu::Make(std::move(heights));
    EXPECT_TRUE(menu->Load(hlv::testing::Parse(xml).release()));
    return menu;
  }
  static void Destroy(MenuBase* menu) { menu->Destroy(); }

  BoxShell shell;
  FakeLauncher launcher;
  FakeDialogs dialogs;
  wxFrame* frame_ = nullptr;
  FilterFactory* factory_ = nullptr;
  std::int32_t uiObjects_ = 0;
};

// "<menu><item><name>a</name></item>...</menu>" for the captions.
inline std::string MenuOf(const std::vector<std::string>& names) {
  std::string xml = "<menu>";
  for (const std::string& name : names) xml += "<item><name>" + name + "</name></item>";
  return xml + "</menu>";
}

}  // namespace test
}  // namespace UI
}  // namespace Helvar
