#pragma once
// Widgets on a view tree over a recording host: the animation timer with a
// hand-driven clock, a 100 x 100 root view, a canvas to paint into, a
// recording tooltip host and sound manager. Module counters must be back at
// their start when a test ends.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "helvar/ui/Canvas.h"
#include "ui/widgets/tests/Recorders.h"
#include "ui/animator/tests/AnimatorTestSupport.h"
#include "ui/view/tests/ViewTestSupport.h"

namespace Helvar {
namespace UI {

class WidgetFixture : public AnimatorFixture {
 protected:
  void SetUp() override {
    AnimatorFixture::SetUp();
    host = FakeHost::Make();
    root = MakeView(Rect{0, 0, 100, 100});
    root->SetHost(host);
    canvas = Canvas::CreateInstance(Size{100, 100}, &HLV_MODULE);
    SetToolTipHost(&tooltips);
    SoundManager::INSTANCE = &sounds;
  }
  void TearDown() override {
    SoundManager::INSTANCE = nullptr;
    SetToolTipHost(nullptr);
    canvas->Release();
    root->Destroy();
    host->Release();
    AnimatorFixture::TearDown();
  }
  // The animation timer's tick at `elapsed` ms after the fixture's start.
  void At(std::uint32_t elapsed) {
    g_now = 1000 + elapsed;
    timer->Notify();
  }
  // The whole root painted on a cleared canvas; the canvas's pixels.
  const Bitmap& Paint(std::uint32_t background = 0) {
    std::fill_n(canvas->GetBitmap().GetPixels(), 100 * 100, background);
    root->Draw(canvas, Rect{0, 0, 100, 100}, false);
    return canvas->GetBitmap();
  }

  FakeHost* host = nullptr;
  View* root = nullptr;
  Canvas* canvas = nullptr;
  RecordingToolTips tooltips;
  CountingSounds sounds;
};

}  // namespace UI
}  // namespace Helvar
