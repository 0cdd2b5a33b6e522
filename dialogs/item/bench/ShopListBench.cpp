// The icon shop's list of a folder: every icon set's normal picture decoded,
// shrunk into the list side and centred, for 50, 200 and 1,000 sets of
// 64 and 256 px pictures; beside it, ImageMagick's `mogrify -resize 32x32`
// of the same files in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <wx/filename.h>
#include <wx/image.h>

#include "dialogs/item/IconFiles.h"
#include "dialogs/item/IconImages.h"

namespace {

// A folder of `count` icon sets of `side` px, made once per shape.
std::string IconFolder(int count, int side) {
  const std::string folder = "/tmp/hlv-shop-bench-" + std::to_string(count) + "-" + std::to_string(side);
  if (wxFileName::DirExists(folder)) return folder;
  wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  wxImage picture(side, side);
  picture.InitAlpha();
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      picture.SetRGB(x, y, static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5), 0x80);
      picture.SetAlpha(x, y, static_cast<unsigned char>((x + y) % 256));
    }
  for (int i = 0; i < count; ++i)
    picture.SaveFile(wxString::Format("%s/set%04d_normal.png", folder, i), wxBITMAP_TYPE_PNG);
  return folder;
}

void ShopList(benchmark::State& state) {
  const std::string folder = IconFolder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    wxArrayString files;
    Helvar::item::ListIconSets(folder, files);
    for (const wxString& file : files) {
      wxImage icon;
      benchmark::DoNotOptimize(Helvar::item::LoadListIcon(folder + "/" + file, false, icon));
    }
  }
}

void MogrifyReference(benchmark::State& state) {
  const std::string folder = IconFolder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::string scratch = folder + "-mogrify";
  for (auto _ : state) {
    state.PauseTiming();
    std::system(("rm -rf '" + scratch + "' && cp -r '" + folder + "' '" + scratch + "'").c_str());
    state.ResumeTiming();
    benchmark::DoNotOptimize(std::system(("mogrify -resize 32x32 '" + scratch + "'/*.png").c_str()));
  }
}

void Shapes(benchmark::internal::Benchmark* bench) {
  for (int count : {50, 200, 1000})
    for (int side : {64, 256}) bench->Args({count, side});
  bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(ShopList)->Apply(Shapes);
BENCHMARK(MogrifyReference)->Apply(Shapes);

}  // namespace

BENCHMARK_MAIN();
