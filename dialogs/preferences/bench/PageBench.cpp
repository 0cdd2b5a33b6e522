/*
 * Brings the core up once per process, times preference frames until they paint and runs the
 * benchmarks from a temporary copy of the program folder. OpenOnGeneral and PaintedThenTakenDown
 * stop the clock around opening and destroying a frame, so what counts is the caller's own work
 * and the wait for its paint.
 */
#include "dialogs/preferences/bench/PageBench.h"

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/panel.h>

#include <vector>

#include "dialogs/preferences/tests/ProgramFolderCopy.h"
#include "helvar/Core.h"
#include "helvar/dialogs/PreferenceFrame.h"
#include "platform/window/bench/BenchDisplay.h"

namespace Helvar::bench {

bool CoreUp() {
  // The result is kept, so a failed start is not tried again.
  static const bool up = [] {
    Core::SetHostInfo(L"ZAQ Utils", L"Bench", L"1.0.0.0", {1, 0, 0, 0});
    wxCmdLineParser parser;
    parser.SetCmdLine(wxString());
    Core::InitCommandLine(parser);
    if (parser.Parse(false) != 0) return false;
    if (!Core::Initial(parser,
                       Core::NO_UPDATE_CHECK | Core::NO_BOOT_ANIMATION | Core::NO_SPLASH | Core::NO_VERBOSE_REDIRECT))
      return false;
    Core::GetInstance()->Startup();
    return true;
  }();
  return up;
}

PreferenceFrame* OpenOnGeneral(benchmark::State& state) {
  state.PauseTiming();
  auto* frame = new PreferenceFrame(nullptr, PREF_PANEL::GENERAL);
  frame->Show(true);
  UntilPainted(ShownPage(frame));
  state.ResumeTiming();
  return frame;
}

wxWindow* ShownPage(wxWindow* frame) {
  wxWindow* base = wxWindow::FindWindowByName("ID_PANEL_BASE", frame);
  for (wxWindow* child : base ? base->GetChildren() : wxWindowList())
    if (child->IsShown() && dynamic_cast<wxPanel*>(child)) return child;
  return nullptr;
}

void TakeDown(wxWindow* frame) {
  frame->Destroy();
  // Destroy only queues a top-level window for deletion at idle time, hence the idle call. The
  // caller must have no other window open, or this loop does not end.
  while (!wxTopLevelWindows.empty()) {
    hlv::platform::bench::RunReadyEvents();
    wxTheApp->ProcessIdle();
  }
}

bool PaintedThenTakenDown(benchmark::State& state, wxWindow* frame, wxWindow* painted) {
  const bool done = UntilPainted(painted ? painted : ShownPage(frame));
  state.PauseTiming();
  TakeDown(frame);
  if (!done) {
    state.SkipWithError("the page never painted");
    return false;
  }
  state.ResumeTiming();
  return true;
}

int RunInProgramFolderCopy(int argc, char** argv, const std::function<bool()>& prepare) {
  if (!testing::InProgramFolderCopy()) {
    // One element past argc keeps the null pointer that ends argv.
    std::vector<char*> args(argv, argv + argc + 1);
    return testing::RunCopyInProgramFolder(args.data(), HLV_PROGRAM_DIR);
  }
  if (prepare && !prepare()) return 1;
  return hlv::platform::bench::RunOnPrivateDisplay(argc, argv, HLV_SOURCE_DIR);
}

}  // namespace Helvar::bench
