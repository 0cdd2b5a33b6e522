#pragma once
// What the preferences benchmarks share: the core brought up once over the
// temporary program folder's settings, waiting for a paint, the page a frame
// shows, and taking a frame down outside the time.
#include <benchmark/benchmark.h>

#include <wx/window.h>

#include <functional>

#include "platform/window/bench/BenchDisplay.h"

class PreferenceFrame;

namespace Helvar::bench {

// The core over the copy's settings, up for the whole run; false when it
// could not start.
bool CoreUp();
using hlv::platform::bench::UntilPainted;
// A new frame shown on General until painted, outside the time.
PreferenceFrame* OpenOnGeneral(benchmark::State& state);
// The page the frame shows.
wxWindow* ShownPage(wxWindow* frame);
// Destroys `frame` and turns the loop until no top-level window is left.
void TakeDown(wxWindow* frame);
// Ends a timed round once `painted` (a window of `frame`, or its shown page
// when null) has painted: the frame is taken down outside the time. False,
// with the run marked failed, when nothing painted.
bool PaintedThenTakenDown(benchmark::State& state, wxWindow* frame, wxWindow* painted = nullptr);

// The benchmarks' main: runs this program again in a temporary copy of the
// built program folder; there `prepare` (when given) lays out what the
// benchmarks need before the core reads it, then the benchmarks run on a
// private display. The exit status.
int RunInProgramFolderCopy(int argc, char** argv, const std::function<bool()>& prepare = {});

}  // namespace Helvar::bench
