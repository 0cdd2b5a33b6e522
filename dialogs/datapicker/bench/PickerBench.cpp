// The data picker on a private display:
//  - the dialog over a collection of 10 items of 100 values each, built and
//    shown until its tree has painted, beside a plain dialog of its size
//    with a plain tree of the same 1,011 rows, fully expanded, shown until
//    painted;
//  - one preview refresh of a selected value (the item's Update, reading,
//    printing, the label) beside the item's Update alone.
#include <benchmark/benchmark.h>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include <string>

#include "dialogs/datapicker/tests/FakeData.h"
#include "helvar/Identifiers.h"
#include "helvar/ObjectManager.h"
#include "helvar/Utils.h"
#include "helvar/dialogs/DataPickerDialog.h"
#include "platform/window/bench/BenchDisplay.h"

namespace {

using hlv::platform::bench::RunReadyEvents;
using hlv::platform::bench::UntilPainted;
namespace test = Helvar::test;

constexpr int kItems = 10, kValues = 100;
constexpr Helvar::UID kSourceId = {{0xBE7C0001, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}}};

// The collection, registered for the whole run.
test::FakeCollection* Collection() {
  static test::FakeCollection* const collection = [] {
    Helvar::Utils::Initial();
    Helvar::ObjectManager::Initial();
    auto* made = new test::FakeCollection(kSourceId, L"Bench Sensors");
    for (int item = 0; item < kItems; ++item) {
      std::vector<test::FakeValue> values(kValues);
      for (int v = 0; v < kValues; ++v) {
        values[v].name = L"Value " + std::to_wstring(v);
        values[v].type = Helvar::DATA_TYPE::UNSIGNED;
        values[v].current = test::Bytes(static_cast<std::uint32_t>(v));
        values[v].units = std::wstring(L"%\0MB\0\0", 6);
        values[v].unit = L"MB";
      }
      made->Add(new test::FakeData({{0xBE7C0100u + item, 0, 0, {}}}, L"Item " + std::to_wstring(item), values));
    }
    auto* factory = new test::FakeCollectionFactory(made);
    Helvar::ObjectManager::GetInstance()->Register(nullptr, HLV_ID_CDataSource, kSourceId, factory);
    factory->Release();
    return made;
  }();
  return collection;
}

// Deleted at once: a plain dialog's deferred destruction waits for an
// idle time that the benchmark's loop never gives.
void TakeDown(wxWindow* dialog) {
  delete dialog;
  RunReadyEvents();
}

void BM_PickerTree(benchmark::State& state) {
  Collection();
  for (auto _ : state) {
    auto* dialog = new Helvar::DataPickerDialog(nullptr);
    dialog->Show();
    const bool painted = UntilPainted(wxWindow::FindWindowByName("ID_TREECTRL_DATA", dialog));
    state.PauseTiming();
    TakeDown(dialog);
    if (!painted) return state.SkipWithError("the tree never painted");
    state.ResumeTiming();
  }
}

void BM_PlainTreeReference(benchmark::State& state) {
  test::FakeCollection& collection = *Collection();
  for (auto _ : state) {
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Plain");
    auto* tree = new wxTreeCtrl(dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT);
    const wxTreeItemId root = tree->AddRoot("Data Source");
    const wxTreeItemId source = tree->AppendItem(root, collection.name);
    for (test::FakeData* item : collection.items) {
      const wxTreeItemId row = tree->AppendItem(source, item->name);
      for (const test::FakeValue& value : item->values) tree->AppendItem(row, value.name);
    }
    tree->ExpandAllChildren(root);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(tree, 1, wxEXPAND);
    dialog->SetSizer(sizer);
    // The picker's own size: the tree scrolls as the picker's does.
    dialog->SetClientSize(730, 420);
    dialog->Show();
    const bool painted = UntilPainted(tree);
    state.PauseTiming();
    TakeDown(dialog);
    if (!painted) return state.SkipWithError("the tree never painted");
    state.ResumeTiming();
  }
}

void BM_PickerPreview(benchmark::State& state) {
  Collection();
  Helvar::DataPickerDialog dialog(nullptr);
  Helvar::DataInfo info;
  info.source = kSourceId;
  info.data = Collection()->items[0]->id;
  info.value = Collection()->items[0]->GetItemID(50);
  if (!dialog.SetDataInfo(info)) return state.SkipWithError("the value is not listed");
  auto* readings = dynamic_cast<wxChoice*>(wxWindow::FindWindowByName("ID_CHOICE_VALUE", &dialog));
  for (auto _ : state) {
    // Choosing a reading refreshes the preview.
    wxCommandEvent event(wxEVT_CHOICE, readings->GetId());
    event.SetEventObject(readings);
    event.SetInt(0);
    readings->GetEventHandler()->ProcessEvent(event);
  }
}

void BM_UpdateReference(benchmark::State& state) {
  Helvar::IData& item = *Collection()->items[0];
  for (auto _ : state) benchmark::DoNotOptimize(item.Update(50, L""));
}

BENCHMARK(BM_PickerTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainTreeReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PickerPreview)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateReference)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return hlv::platform::bench::RunOnPrivateDisplay(argc, argv, HLV_SOURCE_DIR); }
