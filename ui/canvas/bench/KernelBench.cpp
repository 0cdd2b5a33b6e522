// The canvas' hot kernels beside their references in the same run: pixman
// for blending, masked kernels and stretching, memcpy for copies, std::fill
// for solid fills, and the scalar reference kernels. Sizes 64x64, 256x256
// and 1920x1080.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <random>
#include <vector>

#include "ui/kernels/Kernels.h"
#include "ui/kernels/Stretch.h"

namespace Helvar {
namespace UI {
namespace {

// Buffers start on a cache line. With malloc's 16-byte alignment every other
// 32-byte load straddles two lines, and whether a picture came from the heap
// or from mmap (so its alignment) changed with the benchmarks run before it:
// timings of one kernel moved by a quarter between runs.
template <class T>
struct LineAligned {
  using value_type = T;
  static constexpr std::align_val_t kLine{64};
  LineAligned() = default;
  template <class U>
  LineAligned(const LineAligned<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kLine)); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, kLine); }
  friend bool operator==(LineAligned, LineAligned) { return true; }
  friend bool operator!=(LineAligned, LineAligned) { return false; }
};
using PixelVector = std::vector<std::uint32_t, LineAligned<std::uint32_t>>;

struct Pixels {
  int width, height;
  PixelVector dst, src, mask;
  std::vector<std::uint8_t> coverage;

  explicit Pixels(const benchmark::State& state)
      : width(int(state.range(0))), height(int(state.range(1))) {
    std::mt19937 rng(42);
    auto premultiplied = [&] {
      const std::uint32_t a = rng() % 256;
      return (a << 24) | ((rng() % (a + 1)) << 16) | ((rng() % (a + 1)) << 8) | (rng() % (a + 1));
    };
    const std::size_t count = std::size_t(width) * height;
    dst.resize(count);
    src.resize(count);
    mask.resize(count);
    coverage.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      dst[i] = premultiplied();
      src[i] = premultiplied();
      mask[i] = premultiplied();
      coverage[i] = std::uint8_t(rng());
    }
  }

  BlendJob Job() {
    BlendJob job{dst.data(), width, width, height};
    job.src = src.data();
    job.srcStride = width;
    job.mask = mask.data();
    job.maskStride = width;
    job.coverage = coverage.data();
    job.coverageStride = width;
    job.color = 0x80402010;
    job.alpha = 200;
    return job;
  }

  void Done(benchmark::State& state) const {
    state.SetItemsProcessed(std::int64_t(state.iterations()) * width * height);
  }
};

template <Kernel KernelSet::*kMember>
void Active(benchmark::State& state) {
  Pixels p(state);
  const BlendJob job = p.Job();
  for (auto _ : state) {
    (ActiveKernels().*kMember)(job);
    benchmark::ClobberMemory();
  }
  p.Done(state);
}

template <Kernel KernelSet::*kMember>
void Scalar(benchmark::State& state) {
  Pixels p(state);
  const BlendJob job = p.Job();
  for (auto _ : state) {
    (ScalarKernels().*kMember)(job);
    benchmark::ClobberMemory();
  }
  p.Done(state);
}

pixman_image_t* Image(PixelVector& pixels, int width, int height) {
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
}

// pixman compositing the same pictures: kOp of the source picture, or of a
// solid colour equal to job.color, through the mask picture with component
// alpha when kMasked. Its masked arithmetic is not ours (per-channel alpha,
// division by 255), so these rows compare cost, not results.
template <pixman_op_t kOp, bool kSolid, bool kMasked>
void Pixman(benchmark::State& state) {
  Pixels p(state);
  const pixman_color_t color = {0x4040, 0x2020, 0x1010, 0x8080};
  pixman_image_t* s = kSolid ? pixman_image_create_solid_fill(&color) : Image(p.src, p.width, p.height);
  pixman_image_t* m = kMasked ? Image(p.mask, p.width, p.height) : nullptr;
  if (m) pixman_image_set_component_alpha(m, 1);
  pixman_image_t* d = Image(p.dst, p.width, p.height);
  for (auto _ : state) {
    pixman_image_composite32(kOp, s, m, d, 0, 0, 0, 0, 0, 0, p.width, p.height);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  if (m) pixman_image_unref(m);
  pixman_image_unref(d);
  p.Done(state);
}

void Memcpy(benchmark::State& state) {
  Pixels p(state);
  for (auto _ : state) {
    std::memcpy(p.dst.data(), p.src.data(), p.dst.size() * 4);
    benchmark::ClobberMemory();
  }
  p.Done(state);
}

void StdFill(benchmark::State& state) {
  Pixels p(state);
  for (auto _ : state) {
    std::fill(p.dst.begin(), p.dst.end(), 0x80402010u);
    benchmark::ClobberMemory();
  }
  p.Done(state);
}

// Stretching: the source is a 2/3-size picture enlarged to the full size.
void StretchFill(benchmark::State& state) {
  Pixels p(state);
  const int sw = p.width * 2 / 3, sh = p.height * 2 / 3;
  for (auto _ : state) {
    StretchNearest(PixelPlane{p.dst.data(), p.width, p.height}, Rect{0, 0, p.width, p.height},
                   PixelPlane{p.src.data(), sw, sh}, Rect{0, 0, sw, sh});
    benchmark::ClobberMemory();
  }
  p.Done(state);
}

void PixmanNearest(benchmark::State& state) {
  Pixels p(state);
  const int sw = p.width * 2 / 3, sh = p.height * 2 / 3;
  pixman_image_t* s = Image(p.src, sw, sh);
  pixman_image_t* d = Image(p.dst, p.width, p.height);
  pixman_transform_t transform = {{
      {pixman_fixed_t((std::int64_t{sw} << 16) / p.width), 0, 0},
      {0, pixman_fixed_t((std::int64_t{sh} << 16) / p.height), 0},
      {0, 0, pixman_fixed_1},
  }};
  pixman_image_set_transform(s, &transform);
  pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, p.width, p.height);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  p.Done(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({64, 64})->Args({256, 256})->Args({1920, 1080});
}

// Each kernel directly followed by its references.
BENCHMARK(Active<&KernelSet::blendBitmap>)->Name("BlendBitmap")->Apply(Sizes);
BENCHMARK(Pixman<PIXMAN_OP_OVER, false, false>)->Name("BlendBitmap/pixman_OVER")->Apply(Sizes);
BENCHMARK(Scalar<&KernelSet::blendBitmap>)->Name("BlendBitmap/scalar")->Apply(Sizes);
BENCHMARK(Active<&KernelSet::blendBitmapMasked>)->Name("BlendBitmapMasked")->Apply(Sizes);
BENCHMARK(Active<&KernelSet::blendBitmapAlpha>)->Name("BlendBitmapAlpha")->Apply(Sizes);
BENCHMARK(Active<&KernelSet::blendBitmapMaskedAlpha>)->Name("BlendBitmapMaskedAlpha")->Apply(Sizes);
BENCHMARK(Active<&KernelSet::blendColor>)->Name("BlendColor")->Apply(Sizes);
BENCHMARK(Pixman<PIXMAN_OP_OVER, true, false>)->Name("BlendColor/pixman_solid_OVER")->Apply(Sizes);
BENCHMARK(Scalar<&KernelSet::blendColor>)->Name("BlendColor/scalar")->Apply(Sizes);
BENCHMARK(Active<&KernelSet::blendColorMasked>)->Name("BlendColorMasked")->Apply(Sizes);
BENCHMARK(Pixman<PIXMAN_OP_OVER, true, true>)->Name("BlendColorMasked/pixman_solid_OVER_ca_mask")->Apply(Sizes);
BENCHMARK(Active<&KernelSet::blendGlyph>)->Name("BlendGlyph")->Apply(Sizes);
BENCHMARK(Active<&KernelSet::blendGlyphMasked>)->Name("BlendGlyphMasked")->Apply(Sizes);
BENCHMARK(Active<&KernelSet::copyBitmap>)->Name("CopyBitmap")->Apply(Sizes);
BENCHMARK(Memcpy)->Name("CopyBitmap/memcpy")->Apply(Sizes);
BENCHMARK(Active<&KernelSet::copyBitmapMasked>)->Name("CopyBitmapMasked")->Apply(Sizes);
BENCHMARK(Pixman<PIXMAN_OP_SRC, false, true>)->Name("CopyBitmapMasked/pixman_SRC_ca_mask")->Apply(Sizes);
BENCHMARK(Active<&KernelSet::modulateBitmap>)->Name("ModulateBitmap")->Apply(Sizes);
BENCHMARK(Active<&KernelSet::fillSolid>)->Name("FillSolid")->Apply(Sizes);
BENCHMARK(StdFill)->Name("FillSolid/std_fill")->Apply(Sizes);
BENCHMARK(StretchFill)->Name("StretchFill")->Apply(Sizes);
BENCHMARK(PixmanNearest)->Name("StretchFill/pixman_NEAREST")->Apply(Sizes);

}  // namespace
}  // namespace UI
}  // namespace Helvar

BENCHMARK_MAIN();
