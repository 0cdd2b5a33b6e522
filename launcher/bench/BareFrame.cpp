// bare_frame [--stay]: the reference beside the program in the benchmarks, a
// plain toolkit program and nothing of ours but the hotkey grab. By default
// an undecorated frame as large as the first display, hidden until Alt+S,
// which shows and hides it, and "ready" on the output once the frame is made
// and the hotkey asked for (the end of its start); with --stay a small frame
// shown at once that stays up (a toolkit program at rest). Runs until killed.
#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>

#include <cstdio>

#include "platform/hotkey/GlobalHotkey.h"

namespace {

class BareFrame : public wxApp {
 public:
  bool OnInit() override {
    if (argc > 1 && wxString(argv[1]) == "--stay") {
      (new wxFrame(nullptr, wxID_ANY, "bare frame"))->Show();
      return true;
    }
    const wxRect area = wxDisplay(0u).GetGeometry();
    frame_ = new wxFrame(nullptr, wxID_ANY, "bare frame", area.GetPosition(), area.GetSize(), wxBORDER_NONE);
    frame_->SetBackgroundColour(*wxBLACK);
    frame_->Bind(wxEVT_HOTKEY, [this](wxKeyEvent&) { frame_->Show(!frame_->IsShown()); });
    const bool taken = hlv::platform::RegisterHotKey(frame_, 0, hlv::platform::hotkey_modifier::kAlt, 'S');
    // Also beside another bare frame, which holds the key: it ends then.
    std::puts("ready");
    std::fflush(stdout);
    return taken;
  }

 private:
  wxFrame* frame_ = nullptr;
};

}  // namespace

wxIMPLEMENT_APP(BareFrame);
