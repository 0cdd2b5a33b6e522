// The widget's picture work beside what it cannot avoid: a 6000 x 4000 JPEG
// shown at a quarter of its size beside decoding it alone, and a frame of a
// 1200 x 1200 GIF looping at 10 ms frames, as its window paints it, beside
// a plain blit of a canvas of that size: the frames are composed once at
// load, so a frame shown costs the blit alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/image.h>

#include "helvar/dialogs/ScaledImage.h"
#include "helvar/ui/Canvas.h"
#include "platform/process/tests/RunProgram.h"
#include "plugins/imagewidget/module/PluginModule.h"
#include "plugins/imagewidget/widget/GifAnimation.h"
#include "plugins/imagewidget/widget/PictureScaling.h"

namespace {

using namespace ImageWidget;
using Helvar::UI::Canvas;

// Pictures made once for the run with ImageMagick.
struct Pictures {
  Pictures() {
    char pattern[] = "/tmp/hlv-widget-bench-XXXXXX";
    folder = mkdtemp(pattern);
    jpeg = folder + "/large.jpg";
    gif = folder + "/large.gif";
    hlv::testing::RunProgram({"convert", "-size", "6000x4000", "plasma:fractal", "-seed", "7", "-quality", "85", jpeg});
    hlv::testing::RunProgram({"convert", "-size", "1200x1200", "gradient:red-blue", "(", "-clone", "0", "-rotate",
                              "90", ")", "(", "-clone", "0", "-rotate", "180", ")", "-delay", "1", "-loop", "0", gif});
  }
  ~Pictures() { std::filesystem::remove_all(folder); }
  std::string folder, jpeg, gif;
};

const Pictures& GetPictures() {
  static Pictures pictures;
  return pictures;
}

void BM_DecodeJpeg(benchmark::State& state) {
  for (auto _ : state) {
    wxImage image;
    Helvar::UI::LoadImageQuietly(image, GetPictures().jpeg);
    benchmark::DoNotOptimize(image.GetData());
  }
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

void BM_WidgetPictureAtAQuarter(benchmark::State& state) {
  for (auto _ : state) {
    wxImage image;
    Helvar::UI::LoadImageQuietly(image, GetPictures().jpeg);
    if (!image.HasAlpha()) image.InitAlpha();
    benchmark::DoNotOptimize(ScaledPicture(image, Helvar::UI::Size{1500, 1000}).GetData());
  }
}
BENCHMARK(BM_WidgetPictureAtAQuarter)->Unit(benchmark::kMillisecond);

constexpr int kGifSide = 1200;

void BM_CanvasBlit(benchmark::State& state) {
  const Helvar::UI::Size size{kGifSide, kGifSide};
  Canvas* source = Canvas::CreateInstance(size, &g_module);
  Canvas* target = Canvas::CreateInstance(size, &g_module);
  // Opaque, as a GIF's frames are: a blank source would be skipped.
  source->SetBackgroundColor(Helvar::UI::Color(0xFF336699u));
  source->Clear();
  for (auto _ : state) target->Fill(source->GetBitmap(), Helvar::UI::Point{0, 0}, Helvar::UI::Rect{0, 0, kGifSide, kGifSide}, 255);
  target->Release();
  source->Release();
}
BENCHMARK(BM_CanvasBlit)->Unit(benchmark::kMicrosecond);

// The next frame onto the widget's canvas, then into its window's canvas
// as the widget's paint does.
void BM_GifFrameShown(benchmark::State& state) {
  GifAnimation animation;
  if (!animation.Load(GetPictures().gif) || animation.GetSize() != Helvar::UI::Size{kGifSide, kGifSide}) {
    state.SkipWithError("the GIF did not load at its size");
    return;
  }
  Canvas* canvas = Canvas::CreateInstance(animation.GetSize(), &g_module);
  Canvas* window = Canvas::CreateInstance(animation.GetSize(), &g_module);
  animation.PaintFirstFrame(canvas);
  for (auto _ : state) {
    animation.PaintNextFrame(canvas);
    window->Fill(canvas->GetBitmap(), Helvar::UI::Point{0, 0}, Helvar::UI::Rect{0, 0, kGifSide, kGifSide}, 255);
  }
  window->Release();
  canvas->Release();
}
BENCHMARK(BM_GifFrameShown)->Unit(benchmark::kMicrosecond);

// What the frames cost once, at load.
void BM_GifLoad(benchmark::State& state) {
  for (auto _ : state) {
    GifAnimation animation;
    benchmark::DoNotOptimize(animation.Load(GetPictures().gif));
  }
}
BENCHMARK(BM_GifLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The pictures are made before anything is timed.
  GetPictures();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
