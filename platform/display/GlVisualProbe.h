#pragma once
// Starting the toolkit on X11 probes every visual for OpenGL, which loads the
// GL driver and costs a short-lived program (the updater) most of its start
// time and memory. A program that draws nothing with OpenGL skips the probe.

namespace hlv::platform {

// Before the toolkit starts (before wxEntry). The setting lives in the
// environment, so call RestoreGlVisualProbe once the toolkit is up: programs
// started later (a browser opened on a link) must not inherit it.
void SkipGlVisualProbe();
void RestoreGlVisualProbe();

}  // namespace hlv::platform
