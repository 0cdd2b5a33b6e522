// Painting a text control: from its cache (the usual case), beside a plain
// Canvas::Draw of a bitmap the size of that cache (the floor the cache
// should stay within 1.1x of), and beside rendering the text anew on every
// paint (what the cache saves).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "helvar/Log.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/TextCtrl.h"
#include "helvar/ui/View.h"
#include "ui/font/FontEngine.h"

namespace Helvar::UI {
namespace {

const char* const LATIN_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const Rect AREA{0, 0, 320, 40};

// The font engine with DejaVu Sans as the program's font, a canvas and a
// centred one-line text control, for the whole run.
class Scene {
 public:
  Scene() {
    char pattern[] = "/tmp/hlv-textctrl-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::filesystem::copy_file(LATIN_FONT, folder_ + "/ZAQUI.ttf");
    Log::INSTANCE.SetLogLevel(LOG::ERROR);
    FontEngine::Initial(folder_);
    canvas_ = Canvas::CreateInstance(Size{AREA.width, AREA.height}, &HLV_MODULE);
    control_ = TextCtrl::CreateInstance(nullptr, AREA, L"ZAQ Utils Starts Successfully.", 5, false, -1, &HLV_MODULE);
    control_->SetTextEffect(TEXTFX::OUTLINE, Color(0xFF202020u));
    Paint();
  }
  ~Scene() {
    control_->Destroy();
    canvas_->Release();
    FontEngine::Teardown();
    std::filesystem::remove_all(folder_);
  }
  void Paint() { control_->GetView()->Draw(canvas_, AREA, false); }
  Canvas& GetCanvas() { return *canvas_; }
  TextCtrl& Control() { return *control_; }

 private:
  std::string folder_;
  Canvas* canvas_ = nullptr;
  TextCtrl* control_ = nullptr;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_TextCtrlPaintFromCache(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) scene.Paint();
}
BENCHMARK(BM_TextCtrlPaintFromCache);

void BM_ReferencePlainBitmapDraw(benchmark::State& state) {
  Scene& scene = TheScene();
  const Bitmap bitmap = scene.Control().GetTextCache();
  const Rect source{0, 0, bitmap.GetWidth(), bitmap.GetHeight()};
  for (auto _ : state) scene.GetCanvas().Draw(bitmap, Point{10, 5}, source, 255);
}
BENCHMARK(BM_ReferencePlainBitmapDraw);

void BM_TextCtrlRenderAnew(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    scene.Control().SetTextColor(Color(0xFFFFFFFFu));  // marks the cache stale
    scene.Paint();
  }
}
BENCHMARK(BM_TextCtrlRenderAnew);

}  // namespace
}  // namespace Helvar::UI

BENCHMARK_MAIN();
