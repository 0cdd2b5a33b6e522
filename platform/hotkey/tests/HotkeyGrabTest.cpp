// Real key presses (xdotool through XTEST) on a private display against the
// hotkey grabs, including a combination another client holds.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>

#include "platform/hotkey/GlobalHotkey.h"
#include "platform/process/tests/RunProgram.h"

namespace hlv::platform {
namespace {

constexpr int kAlt = hotkey_modifier::kAlt;
constexpr int kControl = hotkey_modifier::kControl;
constexpr int kShift = hotkey_modifier::kShift;
constexpr int kWin = hotkey_modifier::kWin;

// xdotool sends the keys through XTEST, as a real keyboard would.
void Press(const std::string& keys) {
  ASSERT_EQ(hlv::testing::RunProgram({"xdotool", "key", keys}), 0) << "xdotool key " << keys;
}

// Runs the toolkit's loop (events, then queued wx events) for `ms`, or until
// `done` says so.
template <class Done>
void RunLoop(int ms, Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end && !done()) {
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Keeps the warnings logged while it lives.
class WarningLog : public wxLog {
 public:
  WarningLog() : previous_(wxLog::SetActiveTarget(this)) {}
  ~WarningLog() override { wxLog::SetActiveTarget(previous_); }
  std::vector<wxString> warnings;

 protected:
  void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override {
    if (level == wxLOG_Warning) warnings.push_back(text);
  }

 private:
  wxLog* previous_;
};

// A second client on the same display, as another program would be.
class OtherClient {
 public:
  OtherClient() : display_(XOpenDisplay(nullptr)) {}
  ~OtherClient() { XCloseDisplay(display_); }
  // Grabs Alt+S (plain, as a careless program does); true when the server agreed.
  bool GrabAltS() {
    failed_ = false;
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
      failed_ = true;
      return 0;
    });
    XGrabKey(display_, XKeysymToKeycode(display_, XK_s), Mod1Mask, DefaultRootWindow(display_), False, GrabModeAsync,
             GrabModeAsync);
    XSync(display_, False);
    XSetErrorHandler(previous);
    return !failed_;
  }
  // Whether a plain `keysym` typed on the keyboard reaches a window of this
  // client that holds the input focus; typed until it does or `ms` passed.
  bool FocusedWindowReceives(KeySym keysym, int ms) {
    const Window root = DefaultRootWindow(display_);
    const Window window = XCreateSimpleWindow(display_, root, 0, 0, 100, 100, 0, 0, 0);
    XSelectInput(display_, window, KeyPressMask | StructureNotifyMask);
    XMapWindow(display_, window);
    // Focus on a window that is not viewable yet is an X error.
    for (XEvent event{}; event.type != MapNotify;) XWindowEvent(display_, window, StructureNotifyMask, &event);
    bool received = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!received && std::chrono::steady_clock::now() < end) {
      XSetInputFocus(display_, window, RevertToParent, CurrentTime);
      XSync(display_, False);
      Press(XKeysymToString(keysym));
      RunLoop(100, [this, &received, keysym] {
        while (!received && XPending(display_)) {
          XEvent event;
          XNextEvent(display_, &event);
          received = event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == keysym;
        }
        return received;
      });
    }
    XDestroyWindow(display_, window);
    XSync(display_, False);
    return received;
  }

 private:
  static inline bool failed_ = false;
  Display* display_;
};

class HotkeyGrabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "hotkey target");
    frame_->Bind(wxEVT_HOTKEY, [this](wxKeyEvent& event) { received_.push_back(event); });
  }
  void TearDown() override {
    UnregisterHotKey(frame_, 0);
    UnregisterHotKey(frame_, 1);
    frame_->Destroy();
    RunLoop(20, [] { return false; });
  }
  // The hotkey events after `keys`, waiting at most `ms` for the first.
  std::vector<wxKeyEvent> PressAndCollect(const std::string& keys, int ms = 2000) {
    received_.clear();
    Press(keys);
    RunLoop(ms, [this] { return !received_.empty(); });
    RunLoop(50, [] { return false; });  // a second event would show here
    return received_;
  }

  wxFrame* frame_ = nullptr;
  std::vector<wxKeyEvent> received_;
};

TEST_F(HotkeyGrabTest, EachModifierAndKeyReachesTheWindowWithTheServerTime) {
  struct Row {
    int modifiers;
    int virtual_key;
    const char* keys;
  };
  const Row rows[] = {
      {kAlt, 'S', "alt+s"},
      {kControl, '7', "ctrl+7"},
      {kShift, 0x74, "shift+F5"},
      {kWin, 0xBC, "super+comma"},
      {kControl | kShift | kAlt, 0x7B, "ctrl+shift+alt+F12"},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(RegisterHotKey(frame_, 0, row.modifiers, row.virtual_key)) << row.keys;
    const std::vector<wxKeyEvent> events = PressAndCollect(row.keys);
    ASSERT_EQ(events.size(), 1u) << row.keys;
    EXPECT_EQ(events[0].GetId(), 0) << row.keys;
    EXPECT_EQ(events[0].GetEventObject(), frame_) << row.keys;
    EXPECT_NE(events[0].GetTimestamp(), 0) << row.keys;
    ASSERT_TRUE(UnregisterHotKey(frame_, 0)) << row.keys;
  }
}

TEST_F(HotkeyGrabTest, LockStatesDoNotMatterButOtherModifiersDo) {
  ASSERT_TRUE(RegisterHotKey(frame_, 0, kAlt, 'S'));
  for (const char* lock : {"Caps_Lock", "Num_Lock"}) {
    Press(lock);
    EXPECT_EQ(PressAndCollect("alt+s").size(), 1u) << "with " << lock << " on";
    Press(lock);
  }
  EXPECT_TRUE(PressAndCollect("ctrl+alt+s", 300).empty());
  EXPECT_TRUE(PressAndCollect("s", 300).empty());
}

TEST_F(HotkeyGrabTest, WithoutAModifierBitNothingIsGrabbedAndThePlainKeyReachesTheFocusedWindow) {
  WarningLog log;
  for (const int modifiers : {0, 16, 256, static_cast<int>(0x80000000u)})
    EXPECT_FALSE(RegisterHotKey(frame_, 0, modifiers, 'S')) << "modifiers " << modifiers;
  EXPECT_EQ(log.warnings.size(), 4u);
  OtherClient other;
  EXPECT_TRUE(other.FocusedWindowReceives(XK_s, 10000));
  EXPECT_TRUE(received_.empty());
}

TEST_F(HotkeyGrabTest, ACombinationHeldByAnotherClientWarnsAndTheProgramGoesOn) {
  OtherClient other;
  ASSERT_TRUE(other.GrabAltS());
  WarningLog log;
  EXPECT_FALSE(RegisterHotKey(frame_, 0, kAlt, 'S'));
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("Another program holds the hotkey"), wxString::npos) << log.warnings[0];
  // Still alive, and a free combination registers on the same id.
  EXPECT_TRUE(PressAndCollect("alt+s", 300).empty());
  ASSERT_TRUE(RegisterHotKey(frame_, 0, kAlt, 'D'));
  EXPECT_EQ(PressAndCollect("alt+d").size(), 1u);
}

TEST_F(HotkeyGrabTest, UnregisterGivesTheCombinationBack) {
  ASSERT_TRUE(RegisterHotKey(frame_, 0, kAlt, 'S'));
  ASSERT_TRUE(UnregisterHotKey(frame_, 0));
  EXPECT_FALSE(UnregisterHotKey(frame_, 0));
  EXPECT_TRUE(PressAndCollect("alt+s", 300).empty());
  OtherClient other;
  EXPECT_TRUE(other.GrabAltS());
}

TEST_F(HotkeyGrabTest, AnIdOrCombinationTakenHereIsRefused) {
  WarningLog log;
  ASSERT_TRUE(RegisterHotKey(frame_, 0, kAlt, 'S'));
  EXPECT_FALSE(RegisterHotKey(frame_, 0, kAlt, 'D'));
  EXPECT_FALSE(RegisterHotKey(frame_, 1, kAlt, 'S'));
  EXPECT_FALSE(RegisterHotKey(frame_, 1, kAlt, 0x05));  // no key for this code
  EXPECT_EQ(log.warnings.size(), 3u);
  // The first registration is untouched by the refusals.
  const std::vector<wxKeyEvent> events = PressAndCollect("alt+s");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].GetId(), 0);
}

TEST_F(HotkeyGrabTest, AWindowDestroyedWithItsHotkeyGetsNoEvent) {
  wxFrame* gone = new wxFrame(nullptr, wxID_ANY, "gone");
  ASSERT_TRUE(RegisterHotKey(gone, 0, kAlt, 'S'));
  delete gone;
  EXPECT_TRUE(PressAndCollect("alt+s", 300).empty());
  EXPECT_TRUE(UnregisterHotKey(gone, 0));  // the grab is still given back
}

}  // namespace
}  // namespace hlv::platform
