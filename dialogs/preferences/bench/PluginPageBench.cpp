// The Plug-ins page with 50 running plug-ins on a private display, in a
// temporary copy of the program folder:
//  - the page built, filled and shown in an open frame until its list has
//    painted;
//  - a row selected on an open page (the row's buttons probed and set) until
//    the list has painted again;
// beside, in the same run, a plain frame with a plain list control of the
// same 50 rows and four columns, shown and a row selected the same way.
// The 50 plug-ins are copies of one fixture module, so they share one
// identifier and every row's buttons ask the first of them; the probe is the
// same work for each.
#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/preferences/bench/PageBench.h"
#include "helvar/Core.h"
#include "helvar/dialogs/PreferenceFrame.h"

namespace {

using namespace Helvar::bench;

constexpr int kPlugins = 50;

// The core with the plug-ins started by the default settings.
bool PluginsUp() {
  static const bool up = CoreUp() && (Helvar::Core::GetInstance()->Config(), true);
  return up;
}

// The list's window that paints the rows: the tallest of its children (the
// other is the column header).
wxWindow* Rows(wxListCtrl* list) {
  wxWindow* rows = nullptr;
  for (wxWindow* child : list ? list->GetChildren() : wxWindowList())
    if (!rows || child->GetSize().y > rows->GetSize().y) rows = child;
  return rows;
}
wxListCtrl* PageList(wxWindow* frame) {
  return dynamic_cast<wxListCtrl*>(wxWindow::FindWindowByName("ID_LISTCTRL_PLUGIN", frame));
}

// A frame with a report list of the page's columns and rows.
wxFrame* PlainListFrame() {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "reference");
  auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(560, 300), wxLC_REPORT | wxLC_SINGLE_SEL);
  for (const char* title : {"Name", "Version", "Author", "Enable"}) list->AppendColumn(title);
  for (int row = 0; row < kPlugins; ++row) {
    list->InsertItem(row, "Fixture good");
    list->SetItem(row, 1, "1.2.3");
    list->SetItem(row, 2, "Test author");
    list->SetItem(row, 3, "Yes");
  }
  frame->Fit();
  return frame;
}

// The page built, filled and painted in a frame already showing General.
void BM_PluginPageShown(benchmark::State& state) {
  if (!PluginsUp()) return state.SkipWithError("no core");
  for (auto _ : state) {
    PreferenceFrame* frame = OpenOnGeneral(state);
    frame->SwitchPanel(Helvar::PREF_PANEL::PLUGINS);
    if (PageList(frame)->GetItemCount() != kPlugins) return state.SkipWithError("the page lists too few plug-ins");
    if (!PaintedThenTakenDown(state, frame, Rows(PageList(frame)))) return;
  }
}

void BM_PlainListShownReference(benchmark::State& state) {
  for (auto _ : state) {
    wxFrame* frame = PlainListFrame();
    frame->Show(true);
    auto* list = dynamic_cast<wxListCtrl*>(frame->GetChildren().front());
    if (!PaintedThenTakenDown(state, frame, Rows(list))) return;
  }
}

// Selects rows 1 and 4 (both in view, so each change repaints) in turn on
// `list` until it has painted.
void SelectRows(benchmark::State& state, wxListCtrl* list) {
  UntilPainted(Rows(list));
  long row = 1;
  for (auto _ : state) {
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    if (!UntilPainted(Rows(list))) return state.SkipWithError("the list never painted");
    row = row == 1 ? 4 : 1;
  }
}

void BM_PluginRowSelected(benchmark::State& state) {
  if (!PluginsUp()) return state.SkipWithError("no core");
  auto* frame = new PreferenceFrame(nullptr, Helvar::PREF_PANEL::PLUGINS);
  frame->Show(true);
  SelectRows(state, PageList(frame));
  TakeDown(frame);
}

void BM_PlainRowSelectedReference(benchmark::State& state) {
  wxFrame* frame = PlainListFrame();
  frame->Show(true);
  SelectRows(state, dynamic_cast<wxListCtrl*>(frame->GetChildren().front()));
  TakeDown(frame);
}

BENCHMARK(BM_PluginPageShown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainListShownReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PluginRowSelected)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRowSelectedReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// Copies of the fixture module in Plugins/p00 to p49 of the program folder.
bool InstallPlugins() {
  namespace fs = std::filesystem;
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
  std::error_code error;
  for (int n = 0; n < kPlugins; ++n) {
    const fs::path folder = program / "Plugins" / ("p" + std::to_string(100 + n).substr(1));
    fs::create_directories(folder, error);
    fs::copy_file(std::string(HLV_PLUGIN_FIXTURE_DIR) + "/good/addon64.so", folder / "addon64.so",
                  fs::copy_options::overwrite_existing, error);
    if (error) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) { return Helvar::bench::RunInProgramFolderCopy(argc, argv, InstallPlugins); }
