// 500 PNG icons (48 to 512 pixels) through ImageIconLoader on the task
// manager's pool, beside the same decode-and-scale in a plain loop on as
// many threads as the pool has. "stall_ms" is the longest time one
// completion held the UI thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include "helvar/EventManager.h"
#include "helvar/TaskManager.h"
#include "helvar/Utils.h"
#include "helvar/api/IconLoader.h"
#include "helvar/dialogs/ScaledImage.h"

namespace {

using Helvar::UI::Bitmap;
using Helvar::UI::IconLoader;
using Helvar::UI::Size;

constexpr int kIcons = 500;
const Size kMaxSize{64, 64};

std::atomic<double> g_stall_ms{0};

// Measures how long each completion keeps the UI thread.
class TimedLoader : public Helvar::UI::ImageIconLoader {
 public:
  using ImageIconLoader::ImageIconLoader;
  HLVRESULT HandleEvent(Helvar::Event& event) override {
    const auto start = std::chrono::steady_clock::now();
    const HLVRESULT result = ImageIconLoader::HandleEvent(event);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > g_stall_ms.load()) g_stall_ms = ms;
    return result;
  }
};

struct Icons {
  Icons() {
    wxInitAllImageHandlers();
    folder = wxFileName::CreateTempFileName("hlv-icon-bench-");
    wxRemoveFile(folder);
    wxMkdir(folder);
    for (int i = 0; i < kIcons; ++i) {
      const int side = 48 + (i * 37) % (512 - 48 + 1);
      wxImage image(side, side);
      for (int y = 0; y + 2 <= side; y += 4) image.SetRGB(wxRect(0, y, side, 2), (i * 13) & 255, y & 255, 90);
      names.push_back(wxString::Format("icon%03d.png", i));
      image.SaveFile(folder + "/" + names.back(), wxBITMAP_TYPE_PNG);
    }
  }
  ~Icons() { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }
  wxString folder;
  std::vector<wxString> names;
};

Icons& TheIcons() {
  static Icons icons;
  return icons;
}

void BM_ImageIconLoaders(benchmark::State& state) {
  Icons& icons = TheIcons();
  const Bitmap fallback(1, 1);
  g_stall_ms = 0;
  for (auto _ : state) {
    std::vector<IconLoader*> loaders;
    for (const wxString& name : icons.names) {
      loaders.push_back(new TimedLoader(nullptr, kMaxSize, icons.folder, name, "", ""));
      loaders.back()->Get(IconLoader::NORMAL, fallback);
    }
    auto loading = [&] {
      return std::any_of(loaders.begin(), loaders.end(),
                         [](IconLoader* loader) { return loader->GetLoadState() == IconLoader::LOADING; });
    };
    while (loading()) {
      wxAppConsole::GetInstance()->ProcessPendingEvents();
      std::this_thread::yield();
    }
    for (IconLoader* loader : loaders) loader->Destroy();
  }
  state.counters["stall_ms"] = g_stall_ms.load();
}
BENCHMARK(BM_ImageIconLoaders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The reference: the same loads split over as many plain threads.
void BM_PlainThreadsReference(benchmark::State& state) {
  Icons& icons = TheIcons();
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (auto _ : state) {
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        wxImage image;
        for (int i = next++; i < kIcons; i = next++) {
          if (Helvar::UI::LoadScaledImage(image, icons.folder + "/" + icons.names[i], kMaxSize))
            benchmark::DoNotOptimize(Bitmap(image));
        }
      });
    }
    for (std::thread& worker : workers) worker.join();
  }
}
BENCHMARK(BM_PlainThreadsReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  wxInitializer wx;
  Helvar::Utils::Initial();
  Helvar::EventManager::Initial();
  Helvar::TaskManager::Initial();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Helvar::TaskManager::Cleanup();
  Helvar::Utils::Cleanup();
  return 0;
}
