// Message boxes on a private display: the opening and closing steps on a
// hand-driven clock, the state table, the painted bands, a modal box
// answered by its button, and the clean-up on every way out.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "helvar/SoundManager.h"
#include "helvar/ui/BoxBase.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/ImageButton.h"
#include "helvar/ui/TimerListener.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "ui/window/tests/WindowGuiSupport.h"
#include "ui/animator/AnimatorClock.h"
#include "ui/widgets/tests/Recorders.h"

namespace Helvar {
namespace UI {
namespace {

constexpr int TOP = 40, MIDDLE = 100, BOTTOM = 60, HEIGHT = TOP + MIDDLE + BOTTOM;
constexpr std::uint32_t RED = 0xFFFF0000u, GREEN = 0xFF00FF00u, BLUE = 0xFF0000FFu;

std::uint32_t g_clock = 0;
std::uint32_t Clock() { return g_clock; }

using test::Pump;

// Three bands of one colour each: red, green, blue.
Bitmap Bands(int width) {
  Bitmap bitmap(width, HEIGHT);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.GetPixels()[std::size_t(HEIGHT - 1 - y) * width + x] = y < TOP ? RED : y < TOP + MIDDLE ? GREEN : BLUE;
  return bitmap;
}

class TestBox final : public BoxBase {
 public:
  TestBox() : BoxBase(nullptr, TOP, MIDDLE, BOTTOM, Size{120, HEIGHT}, 2000) { SetBackground(Bands(120)); }
  void OnShow() override { log += "show "; }
  void OnHide() override { log += "hide "; }
  void OnExpand() override { log += "expand "; }
  void OnDestroy() override { log += "destroy "; }
  HLVRESULT OnCommand(int id) override {
    DismissMessage(id);
    return S_OK;
  }
  std::string log;
};

class BoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    objects_ = HLV_MODULE.objects.load();
    uiObjects_ = HLV_MODULE.uiObjects.load();
    wxTheApp->Bind(wxEVT_IDLE, &Window::HandleIdle);
    SoundManager::INSTANCE = &sounds;
    SetAnimatorTickSource(&Clock);
    g_clock = 1000;
    timer_ = new AnimatorTimer;
  }
  void TearDown() override {
    Pump();
    delete timer_;
    SetAnimatorTickSource(nullptr);
    SoundManager::INSTANCE = nullptr;
    wxTheApp->Unbind(wxEVT_IDLE, &Window::HandleIdle);
    EXPECT_EQ(HLV_MODULE.objects.load(), objects_) << "windows, views or animators left alive";
    EXPECT_EQ(HLV_MODULE.uiObjects.load(), uiObjects_) << "boxes, widgets or steps left alive";
  }
  // The tick at `elapsed` ms after the clock's start.
  void At(std::uint32_t elapsed) {
    g_clock = 1000 + elapsed;
    timer_->Notify();
  }
  // The content view painted into a fresh canvas of the window's size.
  Bitmap Painted(TestBox& box) {
    Canvas* canvas = Canvas::CreateInstance(Size{120, HEIGHT}, &HLV_MODULE);
    box.GetView()->Draw(canvas, Rect{0, 0, 120, HEIGHT}, true);
    Bitmap pixels = canvas->GetBitmap();
    canvas->Release();
    return pixels;
  }
  // The colour of each row at x = 60, run-length coded: "50x0 40xFFFF0000 ...".
  static std::string Rows(const Bitmap& pixels) {
    std::string text;
    std::uint32_t last = PixelOf(pixels, 60, 0);
    int run = 0;
    auto flush = [&] {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%s%dx%X", text.empty() ? "" : " ", run, last);
      text += buffer;
    };
    for (int y = 0; y < pixels.GetHeight(); ++y) {
      const std::uint32_t pixel = PixelOf(pixels, 60, y);
      if (pixel != last) {
        flush();
        last = pixel;
        run = 0;
      }
      ++run;
    }
    flush();
    return text;
  }

  CountingSounds sounds;
  AnimatorTimer* timer_ = nullptr;
  std::int32_t objects_ = 0;
  std::int32_t uiObjects_ = 0;
};

TEST_F(BoxTest, OpeningStepsOnTheClock) {
  auto* box = new TestBox;
  box->SetSoundEffect(SOUND::MessagePopup);
  Window* window = box->GetWindow();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->Show(true), S_OK);
  EXPECT_EQ(box->log, "show ");
  EXPECT_FLOAT_EQ(window->GetScale().x, 0.1f);
  EXPECT_EQ(window->GetAlpha(), 0);
  EXPECT_EQ(box->GetCurrentHeight(), TOP + BOTTOM);
  At(100);
  EXPECT_FLOAT_EQ(window->GetScale().x, 0.1f + 0.9f * 0.75f);
  At(125);
  EXPECT_EQ(window->GetAlpha(), 127);
  At(200);
  EXPECT_FLOAT_EQ(window->GetScale().x, 1.0f);
  At(250);
  EXPECT_EQ(window->GetAlpha(), 255);
  EXPECT_EQ(box->GetCurrentHeight(), TOP + BOTTOM);
  EXPECT_TRUE(sounds.played.empty());
  At(260);
  EXPECT_EQ(sounds.played, std::vector<SOUND::TYPE>{SOUND::MessagePopup});
  At(400);
  // 200 - ((150 x 100) / 300 x 150) / 300
  EXPECT_EQ(box->GetCurrentHeight(), 175);
  At(550);
  EXPECT_EQ(box->GetCurrentHeight(), HEIGHT);
  EXPECT_EQ(box->log, "show expand ");
  EXPECT_EQ(sounds.played.size(), 1u);

  box->DismissMessage(7);
  box->Release();
  At(900);
  EXPECT_EQ(box->log, "show expand hide destroy ");
}

TEST_F(BoxTest, BandsFollowTheUnfolding) {
  auto* box = new TestBox;
  box->GetWindow()->Show(true);
  // Caps only: top and bottom meet in the middle, no middle rows.
  EXPECT_EQ(Rows(Painted(*box)), "50x0 40xFFFF0000 60xFF0000FF 50x0");
  At(600);
  EXPECT_EQ(Rows(Painted(*box)), "40xFFFF0000 100xFF00FF00 60xFF0000FF");
  // From outside, by a holder of its own reference: the box gives up its
  // reference when message 2 reaches it.
  Window* window = box->GetWindow();
  window->AddRef();
  window->Destroy();
  EXPECT_EQ(box->log, "show expand destroy ");
  EXPECT_EQ(box->GetWindow(), nullptr);
  box->Release();
}

TEST_F(BoxTest, StateTable) {
  auto* box = new TestBox;
  Window* window = box->GetWindow();
  // Dismissing a box that is not shown stores the answer only.
  EXPECT_TRUE(box->DismissMessage(3));
  EXPECT_EQ(box->GetAnimateState(), BoxBase::CLOSING);
  EXPECT_EQ(box->GetWindow(), window);
  window->Show(true);
  EXPECT_EQ(box->GetAnimateState(), BoxBase::SHOWING);
  At(600);
  EXPECT_EQ(box->GetAnimateState(), BoxBase::IDLE);

  // Auto hide: a move during the fade-out brings the box back.
  box->SetAutoHide(50);
  box->Notify();
  EXPECT_EQ(box->GetAnimateState(), BoxBase::AUTO_HIDING);
  At(700);
  EXPECT_LT(window->GetAlpha(), 255);
  window->ProcessMessage(512, 0, 0);
  EXPECT_EQ(box->GetAnimateState(), BoxBase::IDLE);
  EXPECT_FLOAT_EQ(window->GetScale().x, 1.0f);
  EXPECT_EQ(window->GetAlpha(), 255);
  EXPECT_FALSE(box->IsRunning());
  window->ProcessMessage(675, 0, 0);
  EXPECT_TRUE(box->IsRunning());  // counting down again
  box->Stop();

  // Escape closes; a second dismissal during the hide changes the answer.
  window->ProcessMessage(257, 27, 0);
  EXPECT_EQ(box->GetAnimateState(), BoxBase::CLOSING);
  EXPECT_TRUE(box->DismissMessage(9));
  EXPECT_TRUE(box->DismissMessage(10));
  EXPECT_EQ(box->GetAnimateState(), BoxBase::CLOSING);
  At(1200);
  EXPECT_EQ(box->GetWindow(), nullptr);
  EXPECT_EQ(box->log, "show expand hide hide destroy ");  // the auto hide's, then the close's
  EXPECT_EQ(window->IsDestroyed(), true);
  EXPECT_EQ(box->HandleMessage(24, 1, 0), E_FAIL);
  box->Release();
}

TEST_F(BoxTest, ModalBoxAnsweredByItsButtonReturnsTheButtonsId) {
  SetAnimatorTickSource(nullptr);  // the modal loop runs on the real clock
  auto* box = new TestBox;
  ImageButton* button = ImageButton::CreateInstance(box->GetView(), Rect{10, 10, 40, 20}, L"yes", 5103, &HLV_MODULE);
  ASSERT_TRUE(button);
  wxTheApp->CallAfter([button] {
    MouseEvent press(513, button->GetView(), Point{5, 5});
    button->GetView()->ProcessEvent(press);
    MouseEvent release(514, button->GetView(), Point{5, 5});
    button->GetView()->ProcessEvent(release);
  });
  EXPECT_EQ(box->GetWindow()->ShowModal(), 5103);
  // The click ends the opening at once, so the box counts as expanded.
  EXPECT_EQ(box->log, "show expand hide destroy ");
  button->Release();
  box->Release();
}

TEST_F(BoxTest, BoxesStillUpAtTheEndAreDestroyed) {
  // One opening, one up and one closing that only their windows hold, one
  // that its creator holds and never showed, one already gone.
  TestBox* boxes[5];
  for (TestBox*& box : boxes) box = new TestBox;
  boxes[1]->GetWindow()->Show(true);
  boxes[2]->GetWindow()->Show(true);
  boxes[4]->GetWindow()->Show(true);
  At(600);
  boxes[0]->GetWindow()->Show(true);
  At(700);
  boxes[4]->DismissMessage(4);
  At(1000);
  ASSERT_EQ(boxes[4]->GetWindow(), nullptr);
  boxes[4]->Release();
  boxes[2]->DismissMessage(5);
  for (int box = 0; box < 3; ++box) boxes[box]->Release();
  BoxBase::DestroyOpenBoxes();
  EXPECT_EQ(boxes[0]->log, "show destroy ");
  EXPECT_EQ(boxes[1]->log, "show expand destroy ");
  EXPECT_EQ(boxes[2]->log, "show expand hide destroy ");
  EXPECT_EQ(boxes[3]->log, "destroy ");
  EXPECT_EQ(boxes[3]->GetWindow(), nullptr);
  boxes[3]->Release();
  // The tear-down counts what is left once the destroyed windows are freed.
  Pump();

  // A modal box ends its loop with the answer it holds: none was given
  // (-1), as a box closed by its window manager would.
  SetAnimatorTickSource(nullptr);
  auto* modal = new TestBox;
  struct EndOnceModal {
    Window* window;
    void operator()() const {
      if (window->IsModal())
        BoxBase::DestroyOpenBoxes();
      else
        wxTheApp->CallAfter(*this);
    }
  };
  wxTheApp->CallAfter(EndOnceModal{modal->GetWindow()});
  EXPECT_EQ(modal->GetWindow()->ShowModal(), -1);
  EXPECT_EQ(modal->log, "show destroy ");
  modal->Release();
}

TEST_F(BoxTest, ButtonTooltipGoesToTheBoxWindow) {
  auto* box = new TestBox;
  ImageButton* button = ImageButton::CreateInstance(box->GetView(), Rect{10, 10, 40, 20}, L"yes", 1, &HLV_MODULE);
  button->SetToolTip(L"Confirm");
  wxWindow* native = box->GetWindow()->GetHandle();
  ASSERT_TRUE(native);
  MouseEvent enter(672, button->GetView(), Point{5, 5});
  button->GetView()->ProcessEvent(enter);
  EXPECT_EQ(native->GetToolTipText(), L"Confirm");
  MouseEvent leave(675, button->GetView(), Point{5, 5});
  button->GetView()->ProcessEvent(leave);
  EXPECT_EQ(native->GetToolTipText(), L"");
  button->Release();
  Window* window = box->GetWindow();
  window->AddRef();
  window->Destroy();
  box->Release();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
