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

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/cmdline.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/time.h>

#include <map>
#include <vector>

#include "dialogs/preferences/tests/ProgramFolderCopy.h"
#include "helvar/Core.h"
#include "helvar/dialogs/PreferenceFrame.h"
#include "platform/window/bench/BenchDisplay.h"
#include "helvar/ui/RenderEngine.h"

namespace {

using Helvar::PREF_PANEL::ID;

// The core over the copy's (empty) settings, up for the whole run.
bool CoreUp() {
  static const bool up = [] {
    Helvar::Core::SetHostInfo(L"ZAQ Utils", L"Bench", L"1.0.0.0", {1, 0, 0, 0});
    wxCmdLineParser parser;
    parser.SetCmdLine(wxString());
    Helvar::Core::InitCommandLine(parser);
    if (parser.Parse(false) != 0) return false;
    if (!Helvar::Core::Initial(parser, Helvar::Core::NO_UPDATE_CHECK | Helvar::Core::NO_BOOT_ANIMATION |
                                           Helvar::Core::NO_SPLASH | Helvar::Core::NO_VERBOSE_REDIRECT))
      return false;
    Helvar::Core::GetInstance()->Startup();
    return true;
  }();
  return up;
}

// Turns the loop until `window` has had a paint event; false when none
// came within 10 s.
struct PaintWatch {
  bool painted = false;
  void OnPaint(wxPaintEvent& event) {
    painted = true;
    event.Skip();
  }
};
bool UntilPainted(wxWindow* window) {
  if (!window) return false;
  PaintWatch watch;
  window->Bind(wxEVT_PAINT, &PaintWatch::OnPaint, &watch);
  const wxLongLong deadline = wxGetLocalTimeMillis() + 10000;
  while (!watch.painted && wxGetLocalTimeMillis() < deadline) hlv::platform::bench::RunReadyEvents();
  window->Unbind(wxEVT_PAINT, &PaintWatch::OnPaint, &watch);
  return watch.painted;
}

// The page the frame shows.
wxWindow* ShownPage(wxWindow* frame) {
  wxWindow* base = wxWindow::FindWindowByName("ID_PANEL_BASE", frame);
  for (wxWindow* child : base ? base->GetChildren() : wxWindowList())
    if (child->IsShown() && dynamic_cast<wxPanel*>(child)) return child;
  return nullptr;
}

void TakeDown(wxWindow* frame) {
  frame->Destroy();
  while (!wxTopLevelWindows.empty()) {
    hlv::platform::bench::RunReadyEvents();
    wxTheApp->ProcessIdle();
  }
}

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

// Ends a timed round once the page of `frame` has painted: the frame is
// taken down outside the time. False, with the run marked failed, when the
// page never painted.
bool PaintedThenTakenDown(benchmark::State& state, wxWindow* frame) {
  const bool painted = UntilPainted(ShownPage(frame));
  state.PauseTiming();
  TakeDown(frame);
  if (!painted) {
    state.SkipWithError("the page never painted");
    return false;
  }
  state.ResumeTiming();
  return true;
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
    state.PauseTiming();
    auto* frame = new PreferenceFrame(nullptr, Helvar::PREF_PANEL::GENERAL);
    frame->Show(true);
    UntilPainted(ShownPage(frame));
    state.ResumeTiming();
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

BENCHMARK(BM_FrameOpen)->Arg(kPages[0])->Arg(kPages[1])->Arg(kPages[2])->Arg(kPages[3])
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFirstSwitch)->Arg(kPages[1])->Arg(kPages[2])->Arg(kPages[3])
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameLaterSwitch)->Arg(kPages[1])->Arg(kPages[2])->Arg(kPages[3])
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainFrameReference)->Arg(kPages[0])->Arg(kPages[1])->Arg(kPages[2])->Arg(kPages[3])
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EnumAdaptersReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!Helvar::testing::InProgramFolderCopy()) {
    std::vector<char*> args(argv, argv + argc + 1);
    return Helvar::testing::RunCopyInProgramFolder(args.data(), HLV_PROGRAM_DIR);
  }
  return hlv::platform::bench::RunOnPrivateDisplay(argc, argv, HLV_SOURCE_DIR);
}
