// Scrolling on the real window: the pointer is driven with xdotool, the
// menu's clock by hand.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "api/menu/tests/MenuTestSupport.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace UI {
namespace test {
namespace {

// The window's top-left corner on the screen; the menu view starts 10 px
// lower, the items are 60 px wide.
constexpr int kLeft = 100;
constexpr int kTop = 100;

class MenuScroll : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // Ten items of 40 with gaps of 10: a 490 px column in a 200 px view.
    menu = Loaded(MenuOf({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // Opaque everywhere, so that the input shape takes every click.
    menu->GetContentView()->SetBackground(Color(0xFF202020));
    Point origin{0, 0};
    menu->LayoutMenu(origin);
    menu->GetWindow()->SetPosition(Point{kLeft, kTop});
    menu->GetWindow()->Show(true);
    Settle();
  }
  void TearDown() override {
    Pointer("mouseup 1");
    Destroy(menu);
    MenuFixture::TearDown();
  }
  // The toolkit holds input events back while it paints a frame: short
  // pauses let a frame in progress end and hand them over.
  static void Settle() {
    for (int round = 0; round < 5; ++round) {
      hlv::platform::testing::Settle();
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // xdotool with `args`, then everything it caused is handled at `clock`.
  void Pointer(const std::string& args, std::uint32_t clock = 0) {
    if (clock) g_menuClock = 1000 + clock;
    ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
    Settle();
  }
  // A point of the menu view on the screen. Only a move: xdotool waits for
  // a move to the point the pointer is already at until it gives up.
  static std::string At(int x, int y) {
    return "mousemove --sync " + std::to_string(kLeft + x) + " " + std::to_string(kTop + 10 + y);
  }

  TestMenu* menu = nullptr;
};

TEST_F(MenuScroll, AClickInsideTheThresholdSelectsAndDoesNotScroll) {
  Pointer(At(30, 70) + " mousedown 1", 10);
  Pointer(At(33, 73), 20);
  Pointer("mouseup 1", 30);
  EXPECT_EQ(menu->GetSelection(), menu->GetItem(1));
  EXPECT_EQ(menu->ScrollY(), 0);
  EXPECT_EQ(menu->Tops()[1], 50);
}

TEST_F(MenuScroll, ADragScrollsByItsDistanceAndEndsSelectionAndEditing) {
  ASSERT_EQ(menu->GetItem(3)->Select(true), S_OK);
  Pointer(At(30, 20) + " mousedown 1", 10);
  Pointer(At(30, 70), 20);
  EXPECT_EQ(menu->GetSelection(), nullptr) << "leaving the threshold";
  // A pause longer than the measuring window: the release flings nothing.
  Pointer(At(30, 120), 400);
  Pointer("mouseup 1", 400);
  EXPECT_EQ(menu->ScrollY(), 100);
  EXPECT_EQ(menu->Tops()[0], 100);
  EXPECT_EQ(menu->GetSelection(), nullptr) << "the release over an item is no click";

  ASSERT_EQ(menu->GetItem(2)->Edit(true), S_OK);
  Pointer(At(30, 150) + " mousedown 1", 500);
  Pointer(At(30, 50), 510);
  Pointer("mouseup 1", 900);
  EXPECT_EQ(menu->GetEditing(), nullptr);
  EXPECT_EQ(menu->ScrollY(), 0);
}

TEST_F(MenuScroll, AQuickDragFlingsOnOverFourHundredMilliseconds) {
  Pointer(At(30, 20) + " mousedown 1", 10);
  Pointer(At(30, 40), 20);
  Pointer(At(30, 80), 60);
  Pointer("mouseup 1", 60);
  // 60 px in 50 ms: 60 x 120 / 50 = 144 px more, eased out from 60.
  EXPECT_EQ(menu->ScrollY(), 60);
  MenuFixture::At(260);
  EXPECT_EQ(menu->ScrollY(), 60 + 144 - (200 * 144 / 400) * 200 / 400);
  MenuFixture::At(460);
  EXPECT_EQ(menu->ScrollY(), 204);
}

TEST_F(MenuScroll, OneWheelNotchMovesTwoPitches) {
  ASSERT_EQ(menu->GetItemPitch(), 49);
  ASSERT_EQ(menu->GetItem(3)->Select(true), S_OK);
  Pointer(At(30, 70) + " click 4", 10);
  EXPECT_EQ(menu->GetSelection(), nullptr);
  MenuFixture::At(500);
  EXPECT_EQ(menu->Tops()[2], 100 + 98) << "up: the column moves down";
  Pointer("click 5", 600);
  MenuFixture::At(1100);
  EXPECT_EQ(menu->Tops()[2], 100);
}

}  // namespace
}  // namespace test
}  // namespace UI
}  // namespace Helvar
