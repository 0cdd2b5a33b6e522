// The theme's message boxes: which box a style gives, its sound and
// stacking, the plain box's own end, a long text shown whole, and answers
// clicked on the screen.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/xml/xml.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

#include "helvar/SoundManager.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/TextCtrl.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "launcher/boxes/BoxMetrics.h"
#include "launcher/boxes/NoticeBox.h"
#include "launcher/boxes/QuestionBox.h"
#include "launcher/tests/ThemeTestSupport.h"
#include "ui/animator/AnimatorClock.h"
#include "ui/font/FontEngine.h"
#include "ui/text/TextFlags.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace zaq {
namespace {

using Helvar::UI::Window;
using Clock = std::chrono::steady_clock;

class MessageBoxTest : public test::CurrentThemeFixture {
 protected:
  // Runs the toolkit's loop (timers included) until `done` or a generous
  // deadline.
  template <typename Done>
  static bool RunUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = Clock::now() + limit;
    while (!done() && Clock::now() < deadline) {
      loop.DispatchTimeout(5);
      Helvar::UI::test::Pump();
    }
    return done();
  }
  // Clicks the screen point with the real pointer.
  static void Click(int x, int y) {
    const std::string command =
        "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
};

TEST_F(MessageBoxTest, StyleTable) {
  struct Case {
    const char* name;
    std::int32_t style;
    int height;  // 253: the Yes/No box, 237: the plain box
    int children;
    bool sound;
    int orderZ;
  } cases[] = {
      {"yes, no and the question icon", 0x2 | 0x8 | 0x400, 253, 3, true, 0},
      {"ok alone", 0x4, 237, 1, false, 0},
      {"yes without no", 0x2, 237, 1, false, 0},
      {"an icon on the plain box", 0x4 | 0x100, 237, 1, true, 0},
      {"stay on top", 0x4 | 0x8000, 237, 1, false, 2000},
  };
  std::uint32_t now = 0;
  for (const Case& c : cases) {
    sounds.played.clear();
    Window* window = theme_->CreateMessageBox(nullptr, L"Alert", L"Something happened.", c.style);
    ASSERT_TRUE(window) << c.name;
    Helvar::UI::Size size;
    window->GetSize(size);
    EXPECT_EQ(size.width, 350) << c.name;
    EXPECT_EQ(size.height, c.height) << c.name;
    EXPECT_EQ(window->GetOrderZ(), c.orderZ) << c.name;
    EXPECT_EQ(window->GetContentView()->GetViewCount(0), static_cast<unsigned>(c.children)) << c.name;
    window->Show(true);
    At(now += 700);
    EXPECT_EQ(sounds.played.size(), c.sound ? 1u : 0u) << c.name;
    if (c.sound) {
      EXPECT_EQ(sounds.played[0], Helvar::SOUND::MessagePopup) << c.name;
    }
    window->Destroy();  // consumes the reference CreateMessageBox gave
    Helvar::UI::test::Pump();
  }
}

TEST_F(MessageBoxTest, AYesNoBoxWithoutACurrentThemeIsNotMade) {
  theme_->Release();
  theme_ = nullptr;
  ASSERT_EQ(CurrentTheme(), nullptr);
  Theme* other = test::MakeTheme(folder_.WxPath());
  EXPECT_EQ(other->CreateMessageBox(nullptr, L"Alert", L"Sure?", 0xA), nullptr);
  // The plain box still works, without pictures.
  Window* plain = other->CreateMessageBox(nullptr, L"Alert", L"Note.", 0x4);
  ASSERT_TRUE(plain);
  plain->Destroy();
  other->Release();
}

TEST_F(MessageBoxTest, ThePlainBoxEndsFourSecondsAfterItOpened) {
  // A pointer resting on the box would hold it open.
  ASSERT_EQ(std::system("xdotool mousemove 0 0"), 0);
  Helvar::UI::SetAnimatorTickSource(nullptr);
  auto* box = new NoticeBox(nullptr, L"Notice", L"It ends by itself.", 0x4);
  Window* window = box->GetWindow();
  window->AddRef();
  window->Show(true);
  ASSERT_TRUE(RunUntil([&] { return box->GetAnimateState() == Helvar::UI::BoxBase::IDLE && box->IsRunning(); }));
  const auto expanded = Clock::now();
  ASSERT_TRUE(RunUntil([&] { return !window->IsShown(); }));
  const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - expanded).count();
  EXPECT_GE(after, 3600);
  EXPECT_LE(after, 4400);
  box->Release();
  window->Release();
}

TEST_F(MessageBoxTest, AClickEndsThePlainBoxAtOnce) {
  auto* box = new NoticeBox(nullptr, L"Notice", L"Click me.", 0x4);
  Window* window = box->GetWindow();
  window->AddRef();
  window->Show(true);
  At(700);
  Helvar::UI::Point corner;
  window->GetPosition(corner);
  // Again until the opened picture's input shape is on the screen: a click
  // before that reaches the desktop.
  const auto closing = [&] { return box->GetAnimateState() == Helvar::UI::BoxBase::CLOSING; };
  for (int attempt = 0; attempt < 20 && !closing(); ++attempt) {
    Click(corner.x + 175, corner.y + 40);  // on the caption, beside the text's own view
    RunUntil(closing, std::chrono::milliseconds(1000));
  }
  ASSERT_TRUE(closing());
  At(1000);
  Helvar::UI::test::Pump();
  EXPECT_FALSE(window->IsShown());
  box->Release();
  window->Release();
}

// The box's text view holds the whole text, and the canvas that measures
// it at the view's width (the program's fonts) finds every line inside the
// view: the rendering is as large as the measured text, not cut to the view.
TEST_F(MessageBoxTest, ALongTextIsShownWholeInThePlainBox) {
  const bool started = !Helvar::UI::FontEngine::INSTANCE;
  ASSERT_TRUE(Helvar::UI::FontEngine::Initial(std::string(std::getenv("HLV_PROGRAM_DIR")) + "/Fonts"));
  // What a save into a folder the user may not write in reports.
  const wchar_t* const text =
      L"The settings could not be written to \"core.xml\", \"sound.xml\", \"plugin.xml\" in "
      L"\"/home/someone/Programs/zaq-utils/Configs\": Permission denied. Your changes are still here.";
  auto* box = new NoticeBox(nullptr, L"Preferences", text, 0x4 | 0x200 | 0x8000);
  Window* window = box->GetWindow();
  window->AddRef();
  window->Show(true);
  At(700);
  ASSERT_EQ(window->GetContentView()->GetViewCount(0), 1u);
  const Helvar::UI::TextCtrl* shown = box->GetText();
  ASSERT_NE(shown, nullptr);
  Helvar::UI::View* view = shown->GetView();
  ASSERT_TRUE(RunUntil([&] { return shown->GetTextCache().IsOk(); })) << "the text was never drawn";
  EXPECT_EQ(shown->GetText(), text);
  Helvar::UI::Rect place;
  view->GetRect(place);
  EXPECT_EQ(place.x, g_boxMetrics.text.x);
  EXPECT_EQ(place.y, g_boxMetrics.text.y);
  EXPECT_EQ(place.width, g_boxMetrics.text.width);
  EXPECT_LE(place.y + place.height, g_boxMetrics.noticeSize.height) << "the text stays inside the box";

  Helvar::UI::Canvas* canvas = Helvar::UI::Canvas::CreateInstance(Helvar::UI::Size{1, 1}, &HLV_MODULE);
  ASSERT_TRUE(canvas);
  Helvar::UI::Size needed{0, 0};
  ASSERT_EQ(canvas->GetTextExtent(text, place.width, Helvar::UI::TEXT::WRAP | 5, needed), Helvar::S_OK);
  canvas->Release();
  EXPECT_LE(needed.width, place.width);
  EXPECT_LE(needed.height, place.height) << "the lines of the text are higher than the box's text place";
  // The rendering is 3 pixels larger than the text for its outline.
  const Helvar::UI::Size drawn = shown->GetTextCache().GetSize();
  EXPECT_EQ(drawn.width, needed.width + 3);
  EXPECT_EQ(drawn.height, needed.height + 3);
  box->DismissMessage(NoticeBox::kClickResult);
  At(1500);
  Helvar::UI::test::Pump();
  box->Release();
  window->Release();
  if (started) Helvar::UI::FontEngine::Teardown();
}

// The modal loop runs on the real clock; the click comes from a timer on
// the UI thread once the box has opened.
TEST_F(MessageBoxTest, YesAndNoClickedAnswerTheirIds) {
  Helvar::UI::SetAnimatorTickSource(nullptr);
  for (const auto& [offset, answer] : {std::pair{100, QuestionBox::kYes}, std::pair{250, QuestionBox::kNo}}) {
    auto* box = new QuestionBox(nullptr, L"Alert", L"Execute item [ Terminal ] ?", 0x800A);
    Window* window = box->GetWindow();
    wxTimer poll;
    std::future<int> click;
    poll.Bind(wxEVT_TIMER, [&, x = offset](wxTimerEvent&) {
      if (click.valid() || box->GetAnimateState() != Helvar::UI::BoxBase::IDLE || box->GetCurrentHeight() != 253)
        return;
      Helvar::UI::Point corner;
      window->GetPosition(corner);
      const std::string command = "xdotool mousemove " + std::to_string(corner.x + x) + " " +
                                  std::to_string(corner.y + 205) + " click 1";
      click = std::async(std::launch::async, [command] { return std::system(command.c_str()); });
    });
    poll.Start(20);
    const int result = window->ShowModal();
    poll.Stop();
    ASSERT_TRUE(click.valid()) << "the box never opened";
    EXPECT_EQ(click.get(), 0);
    EXPECT_EQ(result, answer);
    box->Release();
    Helvar::UI::test::Pump();
  }
}

}  // namespace
}  // namespace zaq
