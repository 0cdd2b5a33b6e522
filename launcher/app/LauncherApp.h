#pragma once
// The program's application object: decides whether this process may run
// (one per user), tells the core who the host is, registers the default
// theme and brings the framework up; the main loop then runs until the
// core shuts down (the launcher's Logout) or a quit signal arrives, and
// OnExit brings the framework down.
#include <wx/app.h>

#include <memory>

#include "launcher/app/InstanceGuard.h"

namespace zaq {

class QuitListener;

class LauncherApp : public wxApp {
 public:
  LauncherApp();
  ~LauncherApp() override;

  bool OnInit() override;
  void OnInitCmdLine(wxCmdLineParser& parser) override;
  bool OnCmdLineParsed(wxCmdLineParser& parser) override;
  // The main loop, while there is a launcher to show.
  int OnRun() override;
  int OnExit() override;

 private:
  // The session's end is the core's business (its launcher and settings);
  // the application object does nothing then.
  void OnEndSession(wxCloseEvent& event);
  // SIGTERM, SIGINT, SIGHUP: the core shuts down as on Logout.
  void OnQuitSignal();

  InstanceGuard instance_;
  std::unique_ptr<QuitListener> quit_;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace zaq
