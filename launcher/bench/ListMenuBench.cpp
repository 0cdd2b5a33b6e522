// The list menus' hot paths beside their references, on a private display:
//  - one paint of the seven rows of a list (background, icon, name and its
//    nine-draw halo, through the list's mask) into a 182 x 310 canvas,
//    beside a plain fill of that canvas;
//  - showing a folder of 1,000 entries (100 folders, 900 files) beside
//    listing and sorting it alone.
#include <benchmark/benchmark.h>
#include <wx/xml/xml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "helvar/Identifiers.h"
#include "helvar/ObjectFactory.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"
#include "helvar/api/ItemBase.h"
#include "launcher/menu/FolderListing.h"
#include "launcher/menu/FolderMenu.h"
#include "launcher/menu/LauncherMenu.h"
#include "launcher/menu/ListMenu.h"
#include "launcher/theme/Theme.h"
#include "platform/window/bench/BenchDisplay.h"
#include "ui/font/FontEngine.h"

namespace zaq {
namespace {

using Helvar::UI::Point;
using Helvar::UI::Rect;
using Helvar::UI::Size;

constexpr Size kList{182, 310};

// The default theme of the build's program folder, current once it has
// built its launcher menu; kept for the whole run.
Theme* CurrentBenchTheme() {
  static Theme* theme = [] {
    Helvar::UI::FontEngine::Initial(std::string(HLV_PROGRAM_DIR) + "/Fonts");
    void* out = nullptr;
    Helvar::ObjectT<Theme>::Create(&HLV_MODULE, nullptr, HLV_ID_ITheme, &out, wxString::FromUTF8(HLV_PROGRAM_DIR));
    auto* made = static_cast<Theme*>(static_cast<Helvar::ITheme*>(out));
    if (made) made->CreateLauncher(new wxXmlNode(wxXML_ELEMENT_NODE, "menu"));
    return made;
  }();
  return theme;
}

wxXmlNode* SevenRows() {
  auto* menu = new wxXmlNode(wxXML_ELEMENT_NODE, "menu");
  for (int i = 7; i-- > 0;) {
    auto* item = new wxXmlNode(menu, wxXML_ELEMENT_NODE, "item");
    auto* name = new wxXmlNode(item, wxXML_ELEMENT_NODE, "name");
    new wxXmlNode(name, wxXML_TEXT_NODE, "", "Row " + std::to_string(i) + " of the list");
  }
  return menu;
}

void BM_ListFrameSevenRows(benchmark::State& state) {
  Theme* theme = CurrentBenchTheme();
  ListMenu* list = theme ? ListMenu::Create(theme->GetLauncherMenu(), SevenRows()) : nullptr;
  Helvar::UI::Canvas* canvas = Helvar::UI::Canvas::CreateInstance(kList, &HLV_MODULE);
  if (!list || !canvas || !list->ShowAt(Point{200, 400})) {
    state.SkipWithError("no list");
    return;
  }
  list->GetAnimator()->End();
  canvas->SetMask(theme->GetImage(Image::ListMask), Point{0, 0});
  for (auto _ : state) {
    canvas->Clear();
    // Each row in its place, as the list's paint visits them.
    for (unsigned i = 0; i < list->GetItemCount(); ++i) {
      Rect row;
      list->GetItem(i)->GetView()->GetRect(row);
      canvas->SetOffset(Point{row.x, row.y});
      list->GetItem(i)->OnDraw(*canvas, Rect{0, 0, row.width, row.height}, 255);
    }
    canvas->SetOffset(Point{0, 0});
  }
  canvas->Release();
  list->Destroy();
  hlv::platform::bench::RunReadyEvents();
}

void BM_CanvasFill182x310(benchmark::State& state) {
  Helvar::UI::Canvas* canvas = Helvar::UI::Canvas::CreateInstance(kList, &HLV_MODULE);
  for (auto _ : state) canvas->Fill(Rect{0, 0, kList.width, kList.height}, 255);
  canvas->Release();
}

// A folder of 100 folders and 900 files, made once per run (scripts/bench
// removes it afterwards).
const std::string& Thousand() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/hlv-list-bench-XXXXXX";
    const std::string root = mkdtemp(pattern) ? pattern : "";
    for (int i = 0; i < 100; ++i) std::filesystem::create_directories(root + "/folder " + std::to_string(i));
    for (int i = 0; i < 900; ++i) std::ofstream(root + "/file " + std::to_string(i) + ".txt") << i;
    return root;
  }();
  return folder;
}

void BM_ShowFolder1000(benchmark::State& state) {
  Theme* theme = CurrentBenchTheme();
  FolderMenu* menu =
      theme ? FolderMenu::Create(theme->GetLauncherMenu(), wxString::FromUTF8(Thousand()), 0) : nullptr;
  if (!menu) {
    state.SkipWithError("no menu");
    return;
  }
  for (auto _ : state) {
    if (!menu->ShowAt(Point{200, 400})) state.SkipWithError("not shown");
    // The rows of the last showing go at idle, as in the program.
    hlv::platform::bench::RunReadyEvents();
  }
  menu->Destroy();
  hlv::platform::bench::RunReadyEvents();
}

void BM_ListFolder1000(benchmark::State& state) {
  const wxString folder = wxString::FromUTF8(Thousand());
  for (auto _ : state) benchmark::DoNotOptimize(ListFolder(folder));
}

BENCHMARK(BM_ListFrameSevenRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFill182x310)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowFolder1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFolder1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zaq

int main(int argc, char** argv) { return hlv::platform::bench::RunOnPrivateDisplay(argc, argv, HLV_SOURCE_DIR); }
