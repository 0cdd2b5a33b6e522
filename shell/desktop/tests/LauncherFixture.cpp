#include "shell/desktop/tests/LauncherFixture.h"

#include <wx/app.h>

#include "helvar/EventManager.h"
#include "helvar/Identifiers.h"
#include "helvar/Log.h"
#include "helvar/ObjectManager.h"
#include "helvar/Resources.h"
#include "helvar/ThemeManager.h"
#include "helvar/Utils.h"
#include "helvar/ui/Window.h"
#include "platform/hotkey/GlobalHotkey.h"
#include "shell/theme/LayoutFolder.h"
#include "ui/animator/AnimatorClock.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace Helvar::UI::test {

namespace {

std::uint32_t g_clock = 0;
std::uint32_t ManualClock() { return g_clock; }

const UID kThemeId{0x000503A0, 0x7E57, 0x1A7C, {0, 0, 0, 0, 0, 0, 0, 1}};
const OBJECT_INFO kThemeInfo{{1, 0, 0, 0}, HLV_ID_CTheme, kThemeId, {1, 0, 0, 0}, L"Scene", L"Records the scene", nullptr};

// The cast shows a negative value as its 32-bit pattern: -1 gives "0xFFFFFFFF", which with its
// terminator takes 11 of the 16 bytes.
std::string Hex(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

SceneTheme::SceneTheme(CallLog& log, SceneRecord& record) : log_(log), record_(record) { ++record_.alive; }

SceneTheme::~SceneTheme() {
  --record_.alive;
  delete menu_;
}

HLVRESULT SceneTheme::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out, {{HLV_ID_ITheme, static_cast<ITheme*>(this)}, {HLV_ID_IUnknown, static_cast<ITheme*>(this)}});
}

std::uint32_t SceneTheme::Release() {
  // The count is copied first, as refs_ is gone once the object deletes itself.
  const std::uint32_t left = --refs_;
  if (left == 0) delete this;
  return left;
}

// Takes ownership of the menu tree: the next call or the destructor deletes it, so the caller must
// not.
HLVRESULT SceneTheme::CreateLauncher(wxXmlNode* menu) {
  delete menu_;
  menu_ = menu;
  return S_OK;
}

HLVRESULT SceneTheme::SaveLauncher(wxXmlNode*, ThemeManager*) {
  log_.push_back("theme save");
  return E_FAIL;  // nothing changed
}

HLVRESULT SceneTheme::ShowLauncher(Window*, const Rect& displaySpace, Point& launchPoint) {
  log_.push_back("theme show");
  record_.displaySpace = displaySpace;
  record_.launchPoint = launchPoint;
  return S_OK;
}

HLVRESULT SceneTheme::HideLauncher() {
  log_.push_back("theme hide");
  return S_OK;
}

HLVRESULT SceneThemeFactory::CreateInstance(MODULE*, IUnknown*, const UID& iid, void** out) {
  SceneTheme* theme = new SceneTheme(log_, record_);
  const HLVRESULT result = theme->QueryInterface(iid, out);
  // Drops the creator's own reference: after a successful query the caller's keeps the theme
  // alive, after a failed one the theme ends here.
  theme->Release();
  return result;
}

const OBJECT_INFO* SceneThemeFactory::GetInfo() { return &kThemeInfo; }

bool LoggingSounds::PlayType(SOUND::TYPE type) {
  log_.push_back("sound " + Hex(type));
  return true;
}

HLVRESULT StateListener::HandleEvent(Event& event) {
  log_.push_back("state " + std::to_string(event.code));
  return 0;
}

void LauncherFixture::SetUp() {
  Log::INSTANCE.SetLogLevel(LOG::WARNING);
  // These counters are shared by the tests, so each test starts them afresh.
  answer = 0;
  asked = 0;
  shutdowns = 0;
  ASSERT_TRUE(Utils::Initial());
  ASSERT_TRUE(ObjectManager::Initial());
  ASSERT_TRUE(EventManager::Initial());
  factory_ = new SceneThemeFactory(calls, scene);
  // LoadTheme below finds the theme by this id, so the registration has to come first.
  ASSERT_EQ(ObjectManager::INSTANCE->Register(&HLV_MODULE, HLV_ID_CTheme, kThemeId, factory_), S_OK);
  ASSERT_EQ(EventManager::INSTANCE->BindEvent(&listener, EVENT::STATE), S_OK);
  SoundManager::INSTANCE = &sounds;
  SetLayoutFolderForTesting(wxString::FromUTF8(folder.path()));
  ASSERT_TRUE(ThemeManager::Initial());
  ASSERT_TRUE(ThemeManager::INSTANCE->LoadTheme(kThemeId));
  wxTheApp->Bind(wxEVT_IDLE, &Window::HandleIdle);
  if (clock_ == Clock::kManual) {
    SetAnimatorTickSource(&ManualClock);
    g_clock = 1000;
  }
  timer_ = new AnimatorTimer;
  // The exit steps only count their calls, and the first returns the answer the test has chosen.
  Launcher::SetExitSteps({[]() -> HLVRESULT {
                            ++asked;
                            return answer;
                          },
                          [] { ++shutdowns; }});
  ASSERT_TRUE(Launcher::Initial());
  Pump();
}

void LauncherFixture::TearDown() {
  Launcher::Cleanup();
  Pump();
  Launcher::SetExitSteps({});
  g_modal_reference = nullptr;
  delete timer_;
  SetAnimatorTickSource(nullptr);
  wxTheApp->Unbind(wxEVT_IDLE, &Window::HandleIdle);
  ThemeManager::Cleanup();
  SetLayoutFolderForTesting(wxString());
  SoundManager::INSTANCE = nullptr;
  EventManager::INSTANCE->UnbindEvent(&listener, EVENT::STATE);
  ObjectManager::Cleanup();
  Utils::Cleanup();
  factory_->Release();
  // Checked last, once the launcher and the managers that could hold a theme have gone.
  EXPECT_EQ(scene.alive, 0) << "the theme was released";
}

void LauncherFixture::Advance(std::uint32_t ms) {
  // The clock moves before the timer fires, so the animators see the new time in this very tick.
  g_clock += ms;
  timer_->Notify();
}

void LauncherFixture::RunAnimation() {
  // The clock restarts with each animator start; ticks go on from the last.
  for (int tick = 0; tick < 200 && launcher().GetState() != Launcher::IDLE; ++tick) Advance(10);
  Pump();
}

void LauncherFixture::ShowFully() {
  launcher().ShowLauncher(true);
  RunAnimation();
}

void LauncherFixture::PressHotkey() {
  wxKeyEvent press(wxEVT_HOTKEY);
  press.SetId(0);
  press.SetEventObject(&launcher());
  // The event is handled before this returns, without a key press going through the display.
  launcher().GetEventHandler()->ProcessEvent(press);
}

}  // namespace Helvar::UI::test
