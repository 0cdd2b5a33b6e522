// The menu's hot paths beside their references, on a private display:
//  - LayoutMenu of 10, 100 and 1,000 items beside a bare loop of
//    View::SetPosition over the same views;
//  - one scroll frame (event 277, layout, paint and push) of 100 items in
//    a 1080 px high window, with its 95th percentile ("p95_ms");
//  - load, link, save and break of 1,000 and 10,000 items beside parsing
//    and saving the same document alone.
#include <benchmark/benchmark.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "helvar/UnknownImpl.h"
#include "helvar/api/IconLoader.h"
#include "helvar/api/IconShopConfig.h"
#include "helvar/api/ItemBase.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/TimerListener.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "platform/window/bench/BenchDisplay.h"

namespace Helvar {
namespace UI {
namespace {

// The overrides pick one base for each job: interface lookup goes to ItemBase, the reference count
// to UnknownImpl. Drawing is a single fill, so paint times show the menu's work and not an item's.
class BenchItem final : public ItemBase, public UnknownImpl {
 public:
  static BenchItem* Make(MenuBase* owner, wxXmlNode* node) {
    auto* item = new BenchItem;
    // A failed Create skips Load; either failure destroys the item and gives the caller null.
    if (!item->Create(Rect{0, 0, 100, 40}, owner, -1, &HLV_MODULE) || !item->Load(node, wxString())) {
      item->Destroy();
      return nullptr;
    }
    return item;
  }
  HLVRESULT QueryInterface(const UID& iid, void** out) override { return ItemBase::QueryInterface(iid, out); }
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }
  void OnDraw(Canvas& canvas, const Rect& area, std::uint8_t alpha) override { canvas.Fill(area, alpha); }
  void GetIconInfo(IconShopConfig&, wxString&) override {}
};

class BenchMenu final : public MenuBase, public UnknownImpl {
 public:
  explicit BenchMenu(int height)
      : MenuBase(nullptr, Size{120, height}, Rect{0, 0, 120, height}, Size{10, 10}, L"Bench Menu") {
    // Reaches INT_MAX because the benchmarks raise y on every pass and never start over.
    GetMenuView()->SetScrollRange(Size{0, INT_MAX});
    // The menu handles its view's events itself, which is how a ScrollTo leads to a layout in the
    // scroll benchmark.
    GetMenuView()->SetEventHandler(static_cast<IEventHandler*>(this));
    GetContentView()->SetBackground(Color(0xFF303030));
  }
  HLVRESULT QueryInterface(const UID& iid, void** out) override { return MenuBase::QueryInterface(iid, out); }
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }
  ItemBase* CreateItem(MenuBase* owner, wxXmlNode* node) override { return BenchItem::Make(owner, node); }
  IconLoader* CreateIconLoader(ItemBase*, const wxString&, const wxString&, const wxString&) override {
    return nullptr;
  }
  using MenuBase::LayoutMenu;
};

std::string Layout(int count) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><menu>";
  for (int i = 0; i < count; ++i) {
    xml += "<item><name>Item " + std::to_string(i) + "</name><action><type>5</type><command>run " +
           std::to_string(i) + "</command><extra>2</extra></action></item>";
  }
  return xml + "</menu></root>";
}

wxXmlDocument* Parse(const std::string& xml) {
  // The stream reads straight from the string, which has to outlive the Load; the document is the
  // caller's to delete.
  wxMemoryInputStream in(xml.data(), xml.size());
  auto* document = new wxXmlDocument;
  document->Load(in, "UTF-8");
  return document;
}

std::size_t Save(wxXmlDocument& document) {
  wxMemoryOutputStream out;
  document.Save(out, 2);
  // The length gives callers a result to pass to DoNotOptimize, so that the saving cannot be
  // dropped as unused.
  return out.GetLength();
}

BenchMenu* LoadedMenu(int count, int height) {
  auto* menu = new BenchMenu(height);
  wxXmlDocument* document = Parse(Layout(count));
  wxXmlNode* node = document->GetRoot()->GetChildren();
  // RemoveChild detaches the node without freeing it. It has to come before the delete, as a
  // document frees the whole tree under its root and the menu would be loaded from freed memory.
  document->GetRoot()->RemoveChild(node);
  delete document;
  menu->Load(node);
  return menu;
}

void BM_LayoutMenu(benchmark::State& state) {
  BenchMenu* menu = LoadedMenu(static_cast<int>(state.range(0)), 600);
  int y = 0;
  for (auto _ : state) {
    Point position{0, y += 7};
    menu->LayoutMenu(position);
    benchmark::DoNotOptimize(position);
  }
  menu->Destroy();
}

void BM_SetPositionLoop(benchmark::State& state) {
  BenchMenu* menu = LoadedMenu(static_cast<int>(state.range(0)), 600);
  int y = 0;
  for (auto _ : state) {
    // Items stand 50 px apart: on the first pass the tops are 7, 57, 107 and so on.
    int top = y += 7;
    for (unsigned i = 0; i < menu->GetItemCount(); ++i) {
      menu->GetItem(i)->GetView()->SetPosition(Point{0, top});
      top += 50;
    }
  }
  menu->Destroy();
}

void BM_ScrollFrame100At1080p(benchmark::State& state) {
  BenchMenu* menu = LoadedMenu(100, 1080);
  // Shown before the loop, since a hidden window has nothing to paint and the frames would come
  // out too short.
  menu->GetWindow()->Show(true);
  std::vector<double> frames;
  int y = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    menu->GetMenuView()->ScrollTo(Point{0, y += 13});
    // The clock is read before push_back runs, so growth of the vector stays out of the p95
    // figure.
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(frames.begin(), frames.end());
  // Rounds down after sorting: of 200 frames it takes index 190. The index stays below the size,
  // and no frames means no counter.
  if (!frames.empty()) state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
  menu->Destroy();
}

// Load, link, save, break: what a theme does with the launcher's layout
// from start to its first save.
void BM_LoadLinkSaveBreak(benchmark::State& state) {
  // Built once outside the loop, so making the text is not timed.
  const std::string xml = Layout(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    wxXmlDocument* document = Parse(xml);
    wxXmlNode* root = document->GetRoot();
    auto* menu = new BenchMenu(600);
    menu->Load(root->GetChildren());
    root->AddChild(menu->LinkNode());
    benchmark::DoNotOptimize(Save(*document));
    // Taken out of the tree before the document is deleted, which would free it too; the menu is
    // destroyed last.
    root->RemoveChild(menu->BreakNode());
    delete document;
    menu->Destroy();
  }
}

void BM_XmlLoadSave(benchmark::State& state) {
  // Same text and counts as BM_LoadLinkSaveBreak, so the difference between the two is the menu's
  // own share.
  const std::string xml = Layout(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    wxXmlDocument* document = Parse(xml);
    benchmark::DoNotOptimize(Save(*document));
    delete document;
  }
}

BENCHMARK(BM_LayoutMenu)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SetPositionLoop)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_ScrollFrame100At1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLinkSaveBreak)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlLoadSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace UI
}  // namespace Helvar

// A main of its own replaces BENCHMARK_MAIN, as the menus open windows and need a display first.
int main(int argc, char** argv) { return hlv::platform::bench::RunOnPrivateDisplay(argc, argv, HLV_SOURCE_DIR); }
