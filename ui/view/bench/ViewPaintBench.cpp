// Repainting a 1920x1080 view tree of 10, 100 and 1,000 views (opaque and
// translucent), beside a solid fill of the frame and pixman's OVER of the
// same drawables at the same places; and a 100x100 dirty repaint over
// 1,000 views beside the same repaint of a tree that holds only the views
// under the dirty rectangle (equal times: the untouched views cost no
// pixel work).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <vector>

#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"

namespace Helvar {
namespace UI {
namespace {

constexpr Size kFrame{1920, 1080};
constexpr Size kTile{160, 120};
const Rect kDirty{900, 500, 100, 100};

Bitmap TileBitmap(bool opaque) {
  Bitmap bitmap(kTile.width, kTile.height);
  std::uint32_t* pixels = bitmap.GetPixels();
  for (int i = 0; i < kTile.width * kTile.height; ++i) {
    const std::uint32_t a = opaque ? 255 : (i * 7) & 0xFF;
    pixels[i] = (a << 24) | ((a * (i & 15) / 15) << 16) | ((a / 2) << 8) | (a / 3);
  }
  return bitmap;
}

// Deterministic places spread over the frame.
std::vector<Point> Places(int count) {
  std::vector<Point> places;
  std::uint32_t seed = 12345;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = static_cast<int>((seed >> 8) % (kFrame.width - kTile.width));
    seed = seed * 1103515245u + 12345u;
    const int y = static_cast<int>((seed >> 8) % (kFrame.height - kTile.height));
    places.push_back(Point{x, y});
  }
  return places;
}

struct Tree {
  Tree(const std::vector<Point>& places, bool opaque) {
    canvas = Canvas::CreateInstance(kFrame, &HLV_MODULE);
    root = View::CreateInstance(Rect{0, 0, kFrame.width, kFrame.height}, L"root", -1, nullptr, &HLV_MODULE);
    root->SetBackground(Color(0xFF202020));
    const Bitmap tile = TileBitmap(opaque);
    for (const Point& place : places) {
      View* view =
          View::CreateInstance(Rect{place.x, place.y, kTile.width, kTile.height}, L"tile", -1, nullptr, &HLV_MODULE);
      view->SetBackground(Color(opaque ? 0xFF336699 : 0x80336699));
      view->SetAlpha(opaque ? 255 : 200);
      view->SetDrawable(tile);
      root->AddView(view, 0);
      view->Release();
    }
  }
  ~Tree() {
    root->DoDestroy();
    canvas->Release();
  }
  Canvas* canvas;
  View* root;
};

void BM_ViewFullRepaint(benchmark::State& state) {
  Tree tree(Places(static_cast<int>(state.range(0))), state.range(1) != 0);
  for (auto _ : state) tree.root->Draw(tree.canvas, Rect{0, 0, kFrame.width, kFrame.height}, true);
  state.SetLabel(state.range(1) ? "opaque" : "translucent");
}
BENCHMARK(BM_ViewFullRepaint)->ArgsProduct({{10, 100, 1000}, {1, 0}})->Unit(benchmark::kMicrosecond);

// Reference: one solid fill of the frame.
void BM_SolidFillFrame(benchmark::State& state) {
  Canvas* canvas = Canvas::CreateInstance(kFrame, &HLV_MODULE);
  canvas->SetBackgroundColor(Color(0xFF202020));
  for (auto _ : state) canvas->Fill(Rect{0, 0, kFrame.width, kFrame.height}, 255);
  canvas->Release();
}
BENCHMARK(BM_SolidFillFrame)->Unit(benchmark::kMicrosecond);

// Reference: pixman's OVER of the same drawables over a filled frame.
void BM_PixmanOverFrame(benchmark::State& state) {
  const std::vector<Point> places = Places(static_cast<int>(state.range(0)));
  Bitmap tile = TileBitmap(state.range(1) != 0);
  std::vector<std::uint32_t> frame(std::size_t(kFrame.width) * kFrame.height);
  pixman_image_t* target =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrame.width, kFrame.height, frame.data(), kFrame.width * 4);
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTile.width, kTile.height, tile.GetPixels(),
                                                    kTile.width * 4);
  pixman_color_t grey{0x2020, 0x2020, 0x2020, 0xFFFF};
  pixman_image_t* fill = pixman_image_create_solid_fill(&grey);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, fill, nullptr, target, 0, 0, 0, 0, 0, 0, kFrame.width, kFrame.height);
    for (const Point& place : places)
      pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, place.x, place.y, kTile.width,
                               kTile.height);
  }
  pixman_image_unref(fill);
  pixman_image_unref(source);
  pixman_image_unref(target);
  state.SetLabel(state.range(1) ? "opaque" : "translucent");
}
BENCHMARK(BM_PixmanOverFrame)->ArgsProduct({{10, 100, 1000}, {1, 0}})->Unit(benchmark::kMicrosecond);

void BM_ViewDirtyRepaint(benchmark::State& state) {
  std::vector<Point> places = Places(1000);
  if (state.range(0) == 0) {  // only the views the dirty rectangle meets
    std::vector<Point> touched;
    for (const Point& place : places)
      if (!Intersect(kDirty, Rect{place.x, place.y, kTile.width, kTile.height}).IsEmpty()) touched.push_back(place);
    places.swap(touched);
  }
  Tree tree(places, false);
  for (auto _ : state) tree.root->Draw(tree.canvas, kDirty, true);
  state.SetLabel(state.range(0) ? "1000 views" : "touched views only");
  state.counters["views"] = static_cast<double>(places.size());
}
BENCHMARK(BM_ViewDirtyRepaint)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace UI
}  // namespace Helvar

BENCHMARK_MAIN();
