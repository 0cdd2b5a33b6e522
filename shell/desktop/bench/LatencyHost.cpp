// latency_host [--bare]: what the hotkey probe presses against. By default
// the launcher itself, configured as the 2D launcher, with Alt+S as its
// hotkey; with --bare the reference: a plain undecorated full-screen frame
// of the toolkit that Alt+S shows and hides. Runs until killed.
#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>

#include "core/sound/tests/MemoryConfig.h"
#include "helvar/CoreSettings.h"
#include "helvar/ui/TimerListener.h"
#include "platform/hotkey/GlobalHotkey.h"
#include "shell/desktop/Launcher.h"

namespace {

using hlv::platform::hotkey_modifier::kAlt;

class LatencyHost : public wxApp {
 public:
  bool OnInit() override {
    bare_ = argc > 1 && wxString(argv[1]) == "--bare";
    if (bare_) return StartBare();
    new Helvar::UI::AnimatorTimer;
    if (!Helvar::UI::Launcher::Initial()) return false;
    Helvar::UI::Launcher* launcher = Helvar::UI::Launcher::GetInstance();
    Helvar::test::MemoryConfig config;
    Helvar::CoreSettings::Appearance::LaunchMode.Write(config, false);
    launcher->Config(config);
    return hlv::platform::RegisterHotKey(launcher, 0, kAlt, 'S');
  }

 private:
  bool StartBare() {
    const wxRect area = wxDisplay(0u).GetGeometry();
    frame_ = new wxFrame(nullptr, wxID_ANY, "bare", area.GetPosition(), area.GetSize(), wxBORDER_NONE);
    frame_->SetBackgroundColour(*wxBLACK);
    frame_->Bind(wxEVT_HOTKEY, [this](wxKeyEvent&) { frame_->Show(!frame_->IsShown()); });
    return hlv::platform::RegisterHotKey(frame_, 0, kAlt, 'S');
  }

  bool bare_ = false;
  wxFrame* frame_ = nullptr;
};

}  // namespace

wxIMPLEMENT_APP(LatencyHost);
