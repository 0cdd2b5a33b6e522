// Image button and image control painted into a canvas: pixel probes for
// blend and fill, centring, and the fade timings on the driven clock.
#include "WidgetTestSupport.h"
#include "helvar/ui/ImageButton.h"
#include "helvar/ui/ImageCtrl.h"

namespace Helvar {
namespace UI {
namespace {

// Paints an image button or an image control into a canvas and probes single pixels of the result.
// Expected colours of blended pixels come from Blended, which runs the same canvas drawing on one
// pixel, so the tests fix the order and the weights of the layers but not the rounding of the
// blend. The fade tests move the clock with At and then paint again, as each probe shows only the
// moment of its own painting.
constexpr std::uint32_t RED = 0xFFFF0000u;
constexpr std::uint32_t HALF_BLUE = 0x80000080u;  // premultiplied
constexpr std::uint32_t GREEN = 0xFF00FF00u;
constexpr std::uint32_t BLUE = 0xFF0000FFu;
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;

// A bitmap whose pixel at (x, y) tells its coordinates: 0xFF00yyxx.
Bitmap Coordinates(int width, int height) {
  Bitmap bitmap(width, height);
  // Rows are stored bottom up, so y = 0 goes to the last row of the buffer. Each coordinate has
  // one byte, which limits both sides to 256 pixels.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.GetPixels()[std::size_t(height - 1 - y) * width + x] = 0xFF000000u | (y << 8) | x;
  return bitmap;
}

// What the canvas makes of `below` with each (pixel, alpha) layer drawn
// over it in turn.
std::uint32_t Blended(std::uint32_t below, std::initializer_list<std::pair<std::uint32_t, int>> layers) {
  Canvas* reference = Canvas::CreateInstance(Size{1, 1}, &HLV_MODULE);
  reference->GetBitmap().GetPixels()[0] = below;
  // The order of the layers counts: each one is blended over the result of those before it.
  for (const auto& layer : layers)
    reference->Draw(Solid(1, 1, layer.first), Point{0, 0}, Rect{0, 0, 1, 1}, static_cast<std::uint8_t>(layer.second));
  const std::uint32_t pixel = reference->GetBitmap().GetPixels()[0];
  reference->Release();
  return pixel;
}

using ImageButtonTest = WidgetFixture;

TEST_F(ImageButtonTest, BlendsByDefaultAndFillReplacesTransparencyToo) {
  ImageButton* button = ImageButton::CreateInstance(root, Rect{10, 10, 20, 20}, L"image", -1, &HLV_MODULE);
  ASSERT_TRUE(button);
  button->SetIcon(Solid(20, 20, HALF_BLUE), Solid(20, 20, GREEN), Solid(20, 20, GREEN));
  EXPECT_EQ(PixelOf(Paint(RED), 15, 15), Blended(RED, {{HALF_BLUE, 255}}));
  EXPECT_NE(PixelOf(Paint(RED), 15, 15), HALF_BLUE);
  EXPECT_EQ(PixelOf(Paint(RED), 5, 5), RED);  // outside the button

  // With fill on, the picture's pixels are copied, alpha included: half blue over red leaves
  // 0x80000080, and a fully transparent picture leaves 0 instead of the red below.
  button->SetFill(true);
  EXPECT_EQ(PixelOf(Paint(RED), 15, 15), HALF_BLUE);
  button->SetIcon(Solid(20, 20, 0), Solid(20, 20, 0), Solid(20, 20, 0));
  EXPECT_EQ(PixelOf(Paint(RED), 15, 15), 0u);
  button->Destroy();
}

TEST_F(ImageButtonTest, PicturesAreCentredAndLargerOnesShowTheirMiddle) {
  ImageButton* button = ImageButton::CreateInstance(root, Rect{0, 0, 10, 10}, L"image", -1, &HLV_MODULE);
  button->SetIcon(Coordinates(21, 16), Coordinates(4, 4), Coordinates(4, 4));
  // (10 - 21) / 2 = -5 and (10 - 16) / 2 = -3 (toward zero).
  const Bitmap& pixels = Paint();
  // With the offset (-5, -3), the corner of the button shows picture pixel (5, 3), coded as yy =
  // 03 and xx = 05.
  EXPECT_EQ(PixelOf(pixels, 0, 0), 0xFF000305u);
  // Picture pixel (9 + 5, 9 + 3) = (14, 12), or 0E and 0C in hex. The next probe lies just outside
  // the button, where the larger picture must be clipped.
  EXPECT_EQ(PixelOf(pixels, 9, 9), 0xFF000C0Eu);
  EXPECT_EQ(PixelOf(pixels, 10, 10), 0u);

  // Hover: the small picture at (3, 3).
  MouseEvent enter(672, button->GetView(), Point{1, 1});
  button->GetView()->ProcessEvent(enter);
  EXPECT_EQ(PixelOf(Paint(), 3, 3), 0xFF000000u);
  EXPECT_EQ(PixelOf(Paint(), 2, 2), 0u);
  EXPECT_EQ(button->Select(true), E_FAIL);  // selecting is off by default
  button->AllowSelect(true);
  EXPECT_EQ(button->Select(true), S_OK);
  // AllowSelect opens selection only; editing is still refused.
  EXPECT_EQ(button->Edit(true), E_FAIL);
  button->Destroy();
}

class ImageCtrlTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    control = ImageCtrl::CreateInstance(root, Rect{0, 0, 10, 10}, Solid(10, 10, GREEN), 7, &HLV_MODULE);
    ASSERT_TRUE(control);
  }
  void TearDown() override {
    // The control goes before the base fixture takes down the root that its view hangs in.
    control->Destroy();
    WidgetFixture::TearDown();
  }
  // Paints afresh over white each time, so WHITE is the bottom layer in the expected values.
  std::uint32_t Probe() { return PixelOf(Paint(WHITE), 5, 5); }

  ImageCtrl* control = nullptr;
};

TEST_F(ImageCtrlTest, CrossFadeWeightsOnTheClock) {
  ASSERT_EQ(control->SetImage(Solid(10, 10, BLUE), true), S_OK);
  // weight of the old picture: 255 at 0 ms, 128 at 125 ms, 0 at 250 ms.
  EXPECT_EQ(Probe(), Blended(WHITE, {{GREEN, 255}, {BLUE, 0}}));
  At(125);
  // The weights add up to 255, but the two pictures are drawn one after the other, so about a
  // quarter of the white still shows through halfway.
  EXPECT_EQ(Probe(), Blended(WHITE, {{GREEN, 128}, {BLUE, 127}}));
  At(250);
  EXPECT_EQ(Probe(), Blended(WHITE, {{BLUE, 255}}));
}

TEST_F(ImageCtrlTest, SecondImageEndsTheFirstFadeAndFadesFromTheImageBetween) {
  control->SetImage(Solid(10, 10, BLUE), true);
  At(125);
  const Bitmap third = Solid(10, 10, RED);
  control->SetImage(third, true);
  // The new fade starts from blue at full weight, not from the green and blue mixture on view a
  // moment before.
  EXPECT_EQ(Probe(), Blended(WHITE, {{BLUE, 255}, {RED, 0}}));
  At(125 + 125);  // the second fade started at 125 ms
  EXPECT_EQ(Probe(), Blended(WHITE, {{BLUE, 128}, {RED, 127}}));
  At(400);
  EXPECT_EQ(Probe(), RED);
  // The control holds the caller's pixels themselves, not a copy of them.
  EXPECT_TRUE(control->GetImage().SharesWith(third));
}

TEST_F(ImageCtrlTest, HiddenControlTakesANewImageWithoutFade) {
  control->Hide(false);
  EXPECT_FALSE(control->GetView()->IsShown());
  // A fade is asked for, but the hidden control takes the picture at once: the clock never moves
  // before the probe finds pure blue.
  control->SetImage(Solid(10, 10, BLUE), true);
  control->Show(false);
  EXPECT_EQ(Probe(), BLUE);
}

TEST_F(ImageCtrlTest, ShowDuringAPendingHideEndsItThenFadesIn) {
  View* view = control->GetView();
  ASSERT_EQ(control->Hide(true), S_OK);
  EXPECT_EQ(control->Hide(true), S_OK);  // already pending: nothing new
  At(125);
  EXPECT_EQ(view->GetAlpha(), 128);
  // The view stays shown for the whole fade-out and is hidden only at its end.
  EXPECT_TRUE(view->IsShown());

  ASSERT_EQ(control->Show(true), S_OK);
  EXPECT_TRUE(view->IsShown());
  // The fade-in starts from 0 and not from the 128 that the interrupted fade-out had reached.
  EXPECT_EQ(view->GetAlpha(), 0);
  At(250);  // the fade-in started at 125 ms
  EXPECT_EQ(view->GetAlpha(), 127);
  At(375);
  EXPECT_EQ(view->GetAlpha(), 255);
  EXPECT_TRUE(view->IsShown());

  ASSERT_EQ(control->Hide(true), S_OK);
  // This fade-out began at 375 ms and takes 250 ms, so it is over at 625 ms.
  At(700);
  EXPECT_FALSE(view->IsShown());
  EXPECT_EQ(control->Show(false), S_OK);
  EXPECT_EQ(view->GetAlpha(), 255);
}

TEST_F(ImageCtrlTest, WithoutAnImageShowingAndHidingAreImmediate) {
  control->SetImage(Bitmap(), false);
  // There is no picture to fade, so the view is hidden without any tick of the clock.
  control->Hide(true);
  EXPECT_FALSE(control->GetView()->IsShown());
  control->Show(true);
  EXPECT_EQ(control->GetView()->GetAlpha(), 255);
}

TEST_F(ImageCtrlTest, ParentTearDownEndsAControlWhoseCreatorLetGo) {
  View* parent = MakeView(Rect{0, 0, 50, 50});
  root->AddView(parent, 0);
  ImageCtrl* other = ImageCtrl::CreateInstance(parent, Rect{0, 0, 5, 5}, Solid(5, 5, RED), -1, &HLV_MODULE);
  // The parent's Destroy must end this fade too, or its animation would go on with a control that
  // has been freed.
  other->Hide(true);  // a fade-out still running
  other->Release();
  parent->Destroy();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
