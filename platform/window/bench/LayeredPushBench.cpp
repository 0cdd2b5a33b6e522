// The cost of a layered-window push (flip, constant opacity, shared-memory
// put, shape) against a raw XShmPutImage of the same size (alone, and after
// a memcpy of the frame into its segment) and a memcpy of the frame, and the
// cost of a push of a few changed rows.
//
// The benchmark runs itself on a private 3840x2160 Xvfb screen (through
// scripts/xtest) so that no part of a 4K window is clipped away.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <gdk/gdkx.h>

#include <cstring>
#include <vector>

#include "platform/window/LayeredFrame.h"
#include "platform/window/bench/BenchDisplay.h"

namespace hlv::platform {
namespace {

Display* XDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// A window-like picture: opaque body, rounded transparent corners, a soft
// shadow band at the bottom.
struct Frame {
  int width, height;
  std::vector<std::uint32_t> pixels;
  Frame(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h)) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int corner = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
        std::uint32_t a = corner < 8 ? 0 : y > h - 24 ? 96 : 255;
        std::uint32_t c = a * static_cast<std::uint32_t>((x ^ y) & 0xFF) / 255;
        pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = (a << 24) | (c << 16) | (c << 8) | c;
      }
  }
  PixelView View() const { return {pixels.data(), width, height, width * 4}; }
};

struct Size {
  int width, height;
};
Size SizeOf(const benchmark::State& state) {
  return state.range(0) == 1080 ? Size{1920, 1080} : Size{3840, 2160};
}

LayeredFrame& Window(Size size) {
  static LayeredFrame* frame = nullptr;
  static Frame* shown = nullptr;
  if (!frame) {
    frame = new LayeredFrame(nullptr, "bench");
    frame->Show(true);
  }
  if (!shown || shown->width != size.width) {
    delete shown;
    shown = new Frame(size.width, size.height);
    frame->Push(shown->View(), wxPoint(0, 0), 255);
    XSync(XDisplay(), False);
  }
  return *frame;
}

void BM_Memcpy(benchmark::State& state) {
  Size size = SizeOf(state);
  Frame from(size.width, size.height), to(size.width, size.height);
  for (auto _ : state) {
    std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size() * 4);
    benchmark::ClobberMemory();
  }
}

void BM_RawShmPut(benchmark::State& state) {
  Size size = SizeOf(state);
  bench::RawPut raw(Window(size), size.width, size.height);
  Frame frame(size.width, size.height);
  std::memcpy(raw.Pixels(), frame.pixels.data(), frame.pixels.size() * 4);
  // With the second argument set, each put follows a memcpy of the frame
  // into the segment: writing every pixel into memory the server has just
  // read, then waiting for the whole put (a push overlaps the two).
  const bool copy = state.range(1) != 0;
  for (auto _ : state) {
    if (copy) std::memcpy(raw.Pixels(), frame.pixels.data(), frame.pixels.size() * 4);
    raw.Put();
  }
}

// Every iteration changes the opacity, so every row is flipped and folded,
// the shape recomputed and the whole picture put.
void BM_FullPush(benchmark::State& state) {
  Size size = SizeOf(state);
  LayeredFrame& window = Window(size);
  Frame frame(size.width, size.height);
  std::uint8_t alpha = 200;
  for (auto _ : state) {
    alpha = alpha == 200 ? 201 : 200;
    window.Push(frame.View(), wxPoint(0, 0), alpha);
    XSync(XDisplay(), False);
  }
}

// The steady case of a window whose every pixel changes at full opacity
// (a rendered frame): two pictures in turn, every row flipped, compared
// and put.
void BM_NewFramePush(benchmark::State& state) {
  Size size = SizeOf(state);
  LayeredFrame& window = Window(size);
  Frame frames[2] = {Frame(size.width, size.height), Frame(size.width, size.height)};
  for (std::uint32_t& pixel : frames[1].pixels) pixel ^= 0x00101010;
  int turn = 0;
  for (auto _ : state) {
    turn ^= 1;
    window.Push(frames[turn].View(), wxPoint(0, 0), 255);
    XSync(XDisplay(), False);
  }
}

void BM_TenRowPush(benchmark::State& state) {
  Size size = SizeOf(state);
  LayeredFrame& window = Window(size);
  Frame frame(size.width, size.height);
  window.Push(frame.View(), wxPoint(0, 0), 255);
  int first = size.height / 2;
  std::uint32_t tint = 0;
  for (auto _ : state) {
    tint ^= 0x00010101;
    for (int y = first; y < first + 10; ++y)
      for (int x = 16; x < size.width - 16; ++x) frame.pixels[static_cast<size_t>(size.height - 1 - y) * static_cast<size_t>(size.width) + static_cast<size_t>(x)] ^= tint;
    window.Push(frame.View(), wxPoint(0, 0), 255, RowRange{first, 10});
    XSync(XDisplay(), False);
  }
}

BENCHMARK(BM_Memcpy)->Arg(1080)->Arg(2160)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawShmPut)->ArgsProduct({{1080, 2160}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPush)->Arg(1080)->Arg(2160)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewFramePush)->Arg(1080)->Arg(2160)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenRowPush)->Arg(1080)->Arg(2160)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hlv::platform

int main(int argc, char** argv) { return hlv::platform::bench::RunOnPrivateDisplay(argc, argv, HLV_SOURCE_DIR); }
