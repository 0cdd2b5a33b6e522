/*
 * Keeps the exclusion list and flag that the manager's CheckProcesses reads back at each tick, so
 * Configure comes before Start. The manager is held by reference and must outlive the timer.
 */
#pragma once
// The periodic look for excluded programs, on the UI thread.
#include <wx/timer.h>

#include "shell/hotkey/ExcludedProcesses.h"

namespace Helvar {

class HotkeyManager;

class ProcessDetectTimer : public wxTimer {
 public:
  static constexpr int INTERVAL_MS = 5000;

  explicit ProcessDetectTimer(HotkeyManager& manager) : manager_(manager) {}

  void Configure(ExcludedProcesses excluded, bool foregroundOnly) {
    excluded_ = std::move(excluded);
    foregroundOnly_ = foregroundOnly;
  }
  const ExcludedProcesses& Excluded() const { return excluded_; }
  bool ForegroundOnly() const { return foregroundOnly_; }

  void Notify() override;

 private:
  HotkeyManager& manager_;
  ExcludedProcesses excluded_;
  bool foregroundOnly_ = true;
};

}  // namespace Helvar
