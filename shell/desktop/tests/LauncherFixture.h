#pragma once
// The launcher among recording neighbours on a private display: a theme,
// a sound manager and a listener of the launcher's state events all write
// into one call log, so that tests see the order of what happened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helvar/Event.h"
#include "helvar/ITheme.h"
#include "helvar/ObjectFactory.h"
#include "helvar/SoundManager.h"
#include "helvar/ui/TimerListener.h"
#include "platform/files/tests/TempFolder.h"
#include "shell/desktop/Launcher.h"

namespace Helvar::UI::test {

using CallLog = std::vector<std::string>;

// What the theme was handed when the launcher showed.
struct SceneRecord {
  int alive = 0;
  Point launchPoint{-1, -1};
  Rect displaySpace{0, 0, 0, 0};
};

class SceneTheme final : public ITheme {
 public:
  SceneTheme(CallLog& log, SceneRecord& record);
  ~SceneTheme() override;
  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override;
  HLVRESULT GetPreview(const Size&, wxBitmap&) override { return S_OK; }
  Window* CreateMessageBox(Window*, const wchar_t*, const wchar_t*, std::int32_t) override { return nullptr; }
  HLVRESULT CreateLauncher(wxXmlNode* menu) override;
  HLVRESULT SaveLauncher(wxXmlNode* root, ThemeManager* saver) override;
  HLVRESULT ShowLauncher(Window* root, const Rect& displaySpace, Point& launchPoint) override;
  HLVRESULT HideLauncher() override;

 private:
  CallLog& log_;
  SceneRecord& record_;
  std::uint32_t refs_ = 1;
  wxXmlNode* menu_ = nullptr;
};

class SceneThemeFactory final : public FactoryT<&HLV_MODULE> {
 public:
  SceneThemeFactory(CallLog& log, SceneRecord& record) : log_(log), record_(record) {}
  using FactoryT::CreateInstance;
  HLVRESULT CreateInstance(MODULE*, IUnknown*, const UID& iid, void** out) override;
  const OBJECT_INFO* GetInfo() override;

 private:
  CallLog& log_;
  SceneRecord& record_;
};

class LoggingSounds final : public SoundManager {
 public:
  explicit LoggingSounds(CallLog& log) : SoundManager(nullptr), log_(log) {}
  const wxString& GetDefault(const wxString&) override { return none_; }

 protected:
  bool PlayType(SOUND::TYPE type) override;
  void Configure(IConfig*, bool) override {}

 private:
  CallLog& log_;
  wxString none_;
};

// Bound to the launcher's state events (0xBFFF).
class StateListener final : public UncountedEventHandler {
 public:
  explicit StateListener(CallLog& log) : log_(log) {}
  HLVRESULT HandleEvent(Event& event) override;

 private:
  CallLog& log_;
};

enum class Clock { kManual, kReal };

class LauncherFixture : public ::testing::Test {
 protected:
  explicit LauncherFixture(Clock clock = Clock::kManual) : clock_(clock) {}
  void SetUp() override;
  void TearDown() override;

  Launcher& launcher() { return *Launcher::GetInstance(); }
  // Moves the manual clock on by `ms` and gives the animators one tick.
  void Advance(std::uint32_t ms);
  // Ticks the manual clock on until the launcher's animation has ended.
  void RunAnimation();
  // Shows the launcher and lets the show animation end.
  void ShowFully();
  // A press of the launcher's hotkey, as the stand-in delivers it.
  void PressHotkey();

  CallLog calls;
  SceneRecord scene;
  LoggingSounds sounds{calls};
  StateListener listener{calls};
  TempFolder folder;

  // The exit question's answer and what the shutdown saw.
  static inline int answer = 0;
  static inline int asked = 0;
  static inline int shutdowns = 0;

 private:
  Clock clock_;
  SceneThemeFactory* factory_ = nullptr;
  AnimatorTimer* timer_ = nullptr;
};

}  // namespace Helvar::UI::test
