#pragma once
// Shared by the UI manager's sources: its log lines and the shell's steps.
#include "helvar/Log.h"

namespace Helvar {

namespace UI {
class ShellSteps;
}

inline void SayUI(LOG::LEVEL level, const wchar_t* message) {
  Log::INSTANCE.Message(level, Log::TAG_CORE, L"%ls", message);
}

// The registered shell steps, or null. Borrowed.
UI::ShellSteps* UIManagerShell();

}  // namespace Helvar
