// An open box on the screen: a generated three-band background, a text and
// two buttons, composited over the desktop, against a stored reference
// (ui/widgets/tests/references/box.png). A mismatch leaves the capture in
// build/test-output/.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "helvar/ui/BoxBase.h"
#include "helvar/ui/ImageButton.h"
#include "helvar/ui/TextCtrl.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "ui/animator/AnimatorClock.h"
#include "ui/font/tests/FontTestSupport.h"
#include "ui/widgets/tests/Recorders.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace Helvar {
namespace UI {
namespace {

using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::TakeScreenshot;

constexpr int WIDTH = 240, TOP = 50, MIDDLE = 100, BOTTOM = 50, HEIGHT = TOP + MIDDLE + BOTTOM;

std::uint32_t g_clock = 0;
std::uint32_t Clock() { return g_clock; }

// Opaque bands: a dark header, a lighter body fading downwards, a footer.
Bitmap Background() {
  Bitmap bitmap(WIDTH, HEIGHT);
  for (int y = 0; y < HEIGHT; ++y) {
    std::uint32_t pixel = 0xFF203040u;
    if (y >= TOP && y < TOP + MIDDLE) pixel = 0xFF000000u | (0xE0 - (y - TOP)) << 16 | (0xE8 - (y - TOP)) << 8 | 0xF0;
    if (y >= TOP + MIDDLE) pixel = 0xFF405060u;
    for (int x = 0; x < WIDTH; ++x) bitmap.GetPixels()[std::size_t(HEIGHT - 1 - y) * WIDTH + x] = pixel;
  }
  return bitmap;
}

class PlainBox final : public BoxBase {
 public:
  PlainBox() : BoxBase(nullptr, TOP, MIDDLE, BOTTOM, Size{WIDTH, HEIGHT}, 2000) { SetBackground(Background()); }
};

TEST(BoxScreenshot, OpenBoxMatchesTheReference) {
  test::UseFontSet("fonts-full.conf");
  test::TempFolder program;
  program.Add("ZAQUI.ttf", test::DEJAVU_SANS);
  ASSERT_TRUE(FontEngine::Initial(program.Path()));
  wxTheApp->Bind(wxEVT_IDLE, &Window::HandleIdle);
  SetAnimatorTickSource(&Clock);
  g_clock = 1000;
  auto* timer = new AnimatorTimer;

  auto* box = new PlainBox;
  TextCtrl* text = TextCtrl::CreateInstance(box->GetView(), Rect{10, 60, WIDTH - 20, 80}, L"Remove this item ?", 5,
                                            true, -1, &HLV_MODULE);
  text->SetTextColor(Color(0xFF102030u));
  text->SetTextEffect(TEXTFX::OUTLINE, Color(0xFFFFFFFFu));
  ImageButton* yes = ImageButton::CreateInstance(box->GetView(), Rect{30, 160, 80, 30}, L"yes", 5103, &HLV_MODULE);
  ImageButton* no = ImageButton::CreateInstance(box->GetView(), Rect{130, 160, 80, 30}, L"no", 5104, &HLV_MODULE);
  yes->SetIcon(Solid(80, 30, 0xFF30A050u), Solid(80, 30, 0xFF40C060u), Solid(80, 30, 0xFF208040u));
  no->SetIcon(Solid(80, 30, 0xFFB04030u), Solid(80, 30, 0xFFD05040u), Solid(80, 30, 0xFF903020u));
  Window* window = box->GetWindow();
  ASSERT_EQ(window->Show(true), S_OK);
  g_clock = 1000 + 600;
  timer->Notify();
  for (int i = 0; i < 5; ++i) test::Pump();
  Point at;
  window->GetPosition(at);

  // The compositor draws the box some time after it is mapped, later still
  // on a busy machine.
  EXPECT_TRUE(hlv::platform::testing::ScreenMatchesReference(
      [&] {
        return hlv::platform::testing::ScreenBox{at.x, at.y, WIDTH, HEIGHT};
      },
      "ui/widgets/tests/references/box.png", "2%", 0.005, test::Pump));

  text->Release();
  yes->Release();
  no->Release();
  box->DismissMessage(0);
  g_clock = 1000 + 1000;
  timer->Notify();
  box->Release();
  test::Pump();
  delete timer;
  SetAnimatorTickSource(nullptr);
  wxTheApp->Unbind(wxEVT_IDLE, &Window::HandleIdle);
  FontEngine::Teardown();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
