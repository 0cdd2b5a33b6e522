#pragma once
// The read of fontconfig's configuration a program may start ahead of its
// font engine (ReadSystemFontsAhead, helvar/ui/Font.h).

namespace Helvar::UI {

// Waits for that read; returns at once when none runs. UI thread, before
// the engine's first question to fontconfig: a question asked while the
// read still runs would read the whole configuration a second time beside
// it.
void AwaitSystemFontsAhead();

}  // namespace Helvar::UI
