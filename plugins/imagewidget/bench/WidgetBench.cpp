// The widget's picture work beside what it cannot avoid: a 6000 x 4000 JPEG
// shown at a quarter of its size beside decoding it alone, and a frame of a
// 1000 x 1000 GIF beside filling a canvas of that size.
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
    hlv::testing::RunProgram({"convert", "-size", "1000x1000", "gradient:red-blue", "(", "-clone", "0", "-rotate",
                              "90", ")", "-delay", "10", "-loop", "0", gif});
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

void BM_CanvasFill(benchmark::State& state) {
  Canvas* source = Canvas::CreateInstance(Helvar::UI::Size{1000, 1000}, &g_module);
  Canvas* canvas = Canvas::CreateInstance(Helvar::UI::Size{1000, 1000}, &g_module);
  for (auto _ : state) canvas->Fill(source->GetBitmap(), Helvar::UI::Point{0, 0}, Helvar::UI::Rect{0, 0, 1000, 1000}, 255);
  canvas->Release();
  source->Release();
}
BENCHMARK(BM_CanvasFill)->Unit(benchmark::kMicrosecond);

void BM_GifNextFrame(benchmark::State& state) {
  GifAnimation animation;
  animation.Load(GetPictures().gif);
  Canvas* canvas = Canvas::CreateInstance(animation.GetSize(), &g_module);
  animation.PaintFirstFrame(canvas);
  for (auto _ : state) benchmark::DoNotOptimize(animation.PaintNextFrame(canvas));
  canvas->Release();
}
BENCHMARK(BM_GifNextFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The pictures are made before anything is timed.
  GetPictures();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
