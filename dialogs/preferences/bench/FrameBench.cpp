// The preferences frame on a private display, in a temporary copy of the
// program folder (the frame reads the pictures and the settings there):
//  - a new frame shown on General, Appearance, Graphics or About until that
//    page has painted, then taken down;
//  - the first switch from General to each other page, and a later one
//    between pages built before, until the page has painted;
// beside, in the same run, a plain frame with as many plain controls as
// each page has, shown until it has painted, and the adapter query that
// the Graphics page makes.
#include <benchmark/benchmark.h>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <map>

#include "dialogs/preferences/bench/PageBench.h"
#include "helvar/dialogs/PreferenceFrame.h"
#include "helvar/ui/RenderEngine.h"

namespace {

using Helvar::PREF_PANEL::ID;
using namespace Helvar::bench;

int ControlsOf(wxWindow* window) {
  int count = 0;
  for (wxWindow* child : window->GetChildren()) count += 1 + ControlsOf(child);
  return count;
}

// How many controls the page of `panel` has, counted once on a frame of
// its own.
int PageControls(ID panel) {
  static std::map<ID, int> counts;
  if (!counts.count(panel)) {
    auto* frame = new PreferenceFrame(nullptr, panel);
    wxWindow* page = ShownPage(frame);
    counts[panel] = page ? ControlsOf(page) : 0;
    TakeDown(frame);
  }
  return counts[panel];
}

void BM_FrameOpen(benchmark::State& state) {
  if (!CoreUp()) return state.SkipWithError("no core");
  const auto panel = static_cast<ID>(state.range(0));
  for (auto _ : state) {
    auto* frame = new PreferenceFrame(nullptr, panel);
    frame->Show(true);
    if (!PaintedThenTakenDown(state, frame)) return;
  }
  state.counters["controls"] = PageControls(panel);
}

void BM_FrameFirstSwitch(benchmark::State& state) {
  if (!CoreUp()) return state.SkipWithError("no core");
  const auto panel = static_cast<ID>(state.range(0));
  for (auto _ : state) {
    PreferenceFrame* frame = OpenOnGeneral(state);
    frame->SwitchPanel(panel);
    if (!PaintedThenTakenDown(state, frame)) return;
  }
}

// Back and forth between General and a page built before, until it has
// painted.
void BM_FrameLaterSwitch(benchmark::State& state) {
  if (!CoreUp()) return state.SkipWithError("no core");
  const auto panel = static_cast<ID>(state.range(0));
  auto* frame = new PreferenceFrame(nullptr, panel);
  frame->Show(true);
  UntilPainted(ShownPage(frame));
  frame->SwitchPanel(Helvar::PREF_PANEL::GENERAL);
  UntilPainted(ShownPage(frame));
  bool back = true;
  for (auto _ : state) {
    frame->SwitchPanel(back ? panel : Helvar::PREF_PANEL::GENERAL);
    if (!UntilPainted(ShownPage(frame))) {
      state.SkipWithError("the page never painted");
      break;
    }
    back = !back;
  }
  TakeDown(frame);
}

// A plain frame with as many check boxes in a column as the page of
// `range(0)` has controls.
void BM_PlainFrameReference(benchmark::State& state) {
  if (!CoreUp()) return state.SkipWithError("no core");
  const int controls = PageControls(static_cast<ID>(state.range(0)));
  for (auto _ : state) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "reference");
    auto* panel = new wxPanel(frame);
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (int n = 0; n < controls; ++n)
      column->Add(new wxCheckBox(panel, wxID_ANY, wxString::Format("Control %d", n)), 0, wxALL, 2);
    panel->SetSizerAndFit(column);
    frame->Fit();
    frame->Show(true);
    UntilPainted(panel);
    state.PauseTiming();
    TakeDown(frame);
    state.ResumeTiming();
  }
  state.counters["controls"] = controls;
}

void BM_EnumAdaptersReference(benchmark::State& state) {
  for (auto _ : state) {
    wxArrayString adapters;
    benchmark::DoNotOptimize(Helvar::UI::RenderEngine::EnumAdapters(1, adapters));
  }
}

constexpr ID kPages[] = {Helvar::PREF_PANEL::GENERAL, Helvar::PREF_PANEL::APPEARANCE, Helvar::PREF_PANEL::GRAPHICS,
                         Helvar::PREF_PANEL::ABOUT};

// An open takes longer than the library's minimum time: each row is one
// open unless it is repeated, and one open says nothing of the spread.
BENCHMARK(BM_FrameOpen)->Arg(kPages[0])->Arg(kPages[1])->Arg(kPages[2])->Arg(kPages[3])
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameFirstSwitch)->Arg(kPages[1])->Arg(kPages[2])->Arg(kPages[3])
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameLaterSwitch)->Arg(kPages[1])->Arg(kPages[2])->Arg(kPages[3])
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainFrameReference)->Arg(kPages[0])->Arg(kPages[1])->Arg(kPages[2])->Arg(kPages[3])
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EnumAdaptersReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return Helvar::bench::RunInProgramFolderCopy(argc, argv); }
